// Band designs against the Butterworth band-pass they are built from.
#include "dsp/analyzer/band_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using analyzer::BandDesign;
using analyzer::designBand;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};

// |H| in dB of the stored (float) cascade at f Hz.
double cascadeDb(const BandDesign& design, int order, double fs, double f) {
  const std::complex<double> zinv = std::polar(1.0, -2.0 * kPi * f / fs);
  std::complex<double> h = 1.0;
  for (int s = 0; s < order / 2; ++s) {
    const auto& sec = design.sections[s];
    h *= double{sec.gain} * (1.0 - zinv * zinv) /
         (1.0 + double{sec.a1} * zinv + double{sec.a2} * zinv * zinv);
  }
  return 20.0 * std::log10(std::abs(h));
}

// Analog Butterworth band-pass of prototype order n with edges wl, wh,
// evaluated at the prewarped frequency of f.
double butterworthDb(int n, double fs, double low, double high, double f) {
  auto warp = [fs](double hz) { return std::tan(kPi * hz / fs); };
  const double wl = warp(low), wh = warp(high), w = warp(f);
  const double x = (w * w - wl * wh) / ((wh - wl) * w);
  return -10.0 * std::log10(1.0 + std::pow(x * x, n));
}

struct Row {
  float fs;
  int order;
  int design;
  BandDesign expected;
  int sections;
};

TEST(BandDesign, ReproducesReferenceRows) {
  const Row rows[] = {
      {44100.0f, 2, 0, {{{1.659136f, 0.690461f, 0.154769f}}}, 1},
      {44100.0f, 2, 8, {{{-1.748910f, 0.944524f, 0.027738f}}}, 1},
      {44100.0f,
       6,
       8,
       {{{-1.706280f, 0.944411f, 0.051031f},
         {-1.792348f, 0.953655f, 0.051031f},
         {-1.709087f, 0.900382f, 0.049809f}}},
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.fs << " Hz, order " << row.order << ", design " << row.design);
    const BandDesign got = designBand(row.fs, row.order, row.design);
    for (int s = 0; s < 3; ++s) {
      const auto& want = row.expected.sections[s];
      const bool active = s < row.sections;
      EXPECT_NEAR(got.sections[s].a1, active ? want.a1 : 0.0f, 1e-6) << "section " << s;
      EXPECT_NEAR(got.sections[s].a2, active ? want.a2 : 0.0f, 1e-6) << "section " << s;
      EXPECT_NEAR(got.sections[s].gain, active ? want.gain : 1.0f, 1e-6) << "section " << s;
    }
  }
}

// Every design at every rate and order follows the analog Butterworth
// response through the band and its skirts: 0 dB at the centre, -3 dB at the
// edges (a third of an octave apart at order 6, 2/11 octave at order 2).
TEST(BandDesign, FollowsButterworthBandPassAtEveryRate) {
  for (double fs : kRates) {
    for (int order : {2, 6}) {
      for (int d = 0; d < analyzer::kDesignCount; ++d) {
        SCOPED_TRACE(testing::Message() << fs << " Hz, order " << order << ", design " << d);
        const double centre = 1000.0 * std::pow(2.0, (13.0 - d) / 3.0);
        const double half = order == 2 ? 1.0 / 11.0 : 1.0 / 6.0;
        const double low = centre * std::pow(2.0, -half);
        double high = centre * std::pow(2.0, half);
        if (fs == 44100.0 && order == 6 && d == 0) high = 21500.0;
        const BandDesign design = designBand(fs, order, d);
        const int n = order / 2;

        EXPECT_NEAR(cascadeDb(design, order, fs, low), -3.0103, 0.01);
        EXPECT_NEAR(cascadeDb(design, order, fs, high), -3.0103, 0.01);
        for (double octaves = -1.0; octaves <= 1.0; octaves += 1.0 / 12.0) {
          const double f = centre * std::pow(2.0, octaves);
          if (f >= 0.499 * fs) continue;
          const double want = butterworthDb(n, fs, low, high, f);
          if (want < -40.0) continue;
          EXPECT_NEAR(cascadeDb(design, order, fs, f), want, 0.02) << f << " Hz";
        }
      }
    }
  }
}

// Its band is so wide that the real prototype pole becomes two real poles
// (the last section); the complex-pole sections stay resonant.
TEST(BandDesign, TopBandAt441kHzClosesBelowNyquist) {
  const BandDesign design = designBand(44100.0, 6, 0);
  EXPECT_NEAR(cascadeDb(design, 6, 44100.0, 17959.4), -3.0103, 0.01);
  EXPECT_NEAR(cascadeDb(design, 6, 44100.0, 21500.0), -3.0103, 0.01);
  for (int s = 0; s < 3; ++s) {
    const auto& section = design.sections[s];
    EXPECT_LT(std::fabs(section.a2), 1.0f) << "stable, section " << s;
    const bool realPoles = section.a1 * section.a1 > 4.0f * section.a2;
    EXPECT_EQ(realPoles, s == 2) << "section " << s;
  }
}

TEST(BandDesign, SupportedRatesAreExact) {
  for (double fs : kRates) EXPECT_TRUE(analyzer::isSupportedRate(static_cast<float>(fs))) << fs;
  for (float fs : {0.0f, 44100.5f, 32000.0f, 22050.0f, 384000.0f, -44100.0f, NAN})
    EXPECT_FALSE(analyzer::isSupportedRate(fs)) << fs;
}

}  // namespace
