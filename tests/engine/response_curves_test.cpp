// Response curves and auto-zoom: the band curves from the coefficients, the
// overall curves from the band sum or the kernel, the plot range they ask for.
#include <cmath>

#include "engine/linear_phase/band_design.h"
#include "engine/linear_phase/bin_tables.h"
#include "engine/curve_math.h"
#include "engine/linear_phase/kernel_curves.h"
#include "dsp/fft/fft.h"
#include "tests/engine/kernel_fixture.h"

namespace {

float maxAbs(const float* curve) {
  float m = 0.0f;
  for (int k = 0; k < kPlotPoints; ++k) m = std::max(m, std::fabs(curve[k]));
  return m;
}

}  // namespace

TEST_F(KernelTest, EveryBandOffGivesFlatCurvesAndTheNarrowestRange) {
  for (int linPhase = 1; linPhase >= 0; --linPhase) {
    set(kLinPhase, paramLongToCont(linPhase, 2));
    plugin->setPresetNo(0);  // the flat program
    plugin->waitForDesigns();
    const ResponseCurves& c = plugin->responseCurves();
    for (int set = 0; set < 2; ++set) {
      EXPECT_LT(maxAbs(c.overall[set]), 1e-6f) << linPhase;
      for (int b = 0; b < kNumBands; ++b) EXPECT_EQ(maxAbs(c.band[set][b]), 0.0f);
    }
  }
  set(kAutoZoom, 1.0f);
  set(kPlotRange, 0.3f);
  plugin->setPresetNo(0);  // recall zooms while AutoZoom is on
  plugin->waitForDesigns();
  EXPECT_EQ(get(kPlotRange), 1.0f);
}

TEST_F(KernelTest, AutoZoomFramesTheLargestGain) {
  const struct {
    const char* what;
    int type;
    double hz;
    float q, gain, zoom;
  } cases[] = {
      // +12 dB per section: 24 dB at the peak, beyond the widest range.
      {"peak", kPeaking, 1000, 0.5f, 1.0f, 0.0f},
      // +3 dB per section: m = 6 dB, z = (log2 1.1 − 2)/(−3).
      {"shelf", kLowShelf, 1000, 0.5f, 0.625f, 0.620832f},
      // A cut counts only through the signed sum, which stays at or below 0.
      {"cut", kLowCut12, 1000, 0.5f, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    plugin->setPresetNo(0);
    plugin->waitForDesigns();
    setBand(0, 4, c.type, c.hz, c.q, c.gain);
    plugin->calcAutoZoom();
    plugin->waitForDesigns();
    EXPECT_NEAR(get(kPlotRange), c.zoom, 2e-5) << c.what;
  }
}

TEST_F(KernelTest, LinearPhaseCurveFollowsTheBandSumForAMidBand) {
  setWindowSize(2, 0);  // N = 16384
  setBand(0, 3, kPeaking, 1000, 0.4f, 0.75f);
  setBand(1, 3, kPeaking, 2000, 0.4f, 0.3f);
  const ResponseCurves& c = plugin->responseCurves();
  for (int set = 0; set < 2; ++set) {
    float worst = 0.0f;
    for (int k = 0; k < kPlotPoints; ++k) {
      const double hz = plotPointFrequency(k);
      if (hz < 200 || hz > 8000) continue;
      float sum = 0.0f;
      for (int b = 0; b < kNumBands; ++b) sum += c.band[set][b][k];
      worst = std::max(worst, std::fabs(c.overall[set][k] - sum));
    }
    EXPECT_LT(worst, 0.05f) << set;
  }
  EXPECT_NEAR(c.band[0][3][0], 0.0f, 0.1f);
}

TEST(BinTables, PlotPointsFallBetweenTheirTwoBins) {
  const struct {
    double rate;
    int k;
    uint64_t a, b;
    float w;
  } rows[] = {{44100, 0, 59392, 19456, 0.721542f},
              {44100, 452, 43986, 7122, 0.758772f},
              {96000, 0, 61440, 22528, 0.653333f}};
  for (const auto& r : rows) {
    const BinTable& t = binTableFor(r.rate);
    EXPECT_EQ(t.a[r.k], r.a);
    EXPECT_EQ(t.b[r.k], r.b);
    EXPECT_NEAR(t.w[r.k], r.w, 2e-4);
  }
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0}) {
    const BinTable& t = binTableFor(rate);
    ASSERT_EQ(t.rate, rate);
    for (int k = 0; k < kPlotPoints; ++k) {
      const double x = 20 * std::pow(1000.0, k / 453.0) * 65536 / rate;
      const unsigned j = static_cast<unsigned>(x);
      for (auto [position, bin] : {std::pair{t.a[k], j}, std::pair{t.b[k], j + 1}}) {
        ASSERT_EQ(position % 2, 0u);
        ASSERT_GE(position, 2u);
        const unsigned f = fftfreq_r(static_cast<unsigned>(position), 65536);
        ASSERT_TRUE(f == bin || f == 65536 - bin) << rate << " " << k;
      }
      ASSERT_NEAR(t.w[k], x - j, 2e-4);
    }
  }
  EXPECT_EQ(&binTableFor(44100), &binTableFor(32000));  // other rates use 44.1 kHz
}

TEST(CurveMath, SilentPointsStayFinite) {
  // A low-pass numerator, zero at half the rate; and a pole on the circle.
  const BiquadCoefficients zeroNumerator{0.25, 0.5, 0.25, 0.0, 0.0};
  const BiquadCoefficients zeroDenominator{1.0, 0.0, 0.0, -2.0, 1.0};
  EXPECT_EQ(sectionCurveDb(zeroNumerator, -1.0, 0.0, 1.0, 0.0), kCurveFloorDb);
  EXPECT_TRUE(std::isfinite(sectionCurveDb(zeroDenominator, 1.0, 0.0, 1.0, 0.0)));
  EXPECT_EQ(powerCurveDb(0.0, 0.0, 0.5f), kCurveFloorDb);
  EXPECT_NEAR(sectionCurveDb(zeroNumerator, 1.0, 0.0, 1.0, 0.0), 0.0f, 1e-6f);
}
