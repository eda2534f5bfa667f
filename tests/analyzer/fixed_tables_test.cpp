// Decimators, weightings and level coefficients against independent formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/analyzer/decimator_response.h"
#include "dsp/analyzer/level_coefficients.h"
#include "dsp/analyzer/weighting_tables.h"

namespace {

// Three regions are checked, with f as a fraction of the decimator's input rate: passband ripple
// within 0.021 dB up to 0.1, a -3 dB point near 0.128, and at least 69.99 dB of rejection from
// 0.22 up to Nyquist at 0.5.
TEST(DecimatorTables, Order6IsFlatThenAtLeast70dBDown) {
  using namespace analyzer;
  for (double f = 0.0; f <= 0.1; f += 0.001)
    EXPECT_NEAR(decimatorDb(fAAB_6, fAAA_6, fAAG_6, f), 0.0, 0.021) << f;
  EXPECT_NEAR(decimatorDb(fAAB_6, fAAA_6, fAAG_6, 0.128), -3.0, 0.5);
  for (double f = 0.22; f <= 0.5; f += 0.0005)
    EXPECT_LE(decimatorDb(fAAB_6, fAAA_6, fAAG_6, f), -69.99) << f;
}

// Order 2 uses only section 0 of the three-section tables. Sections 1 and 2 must have b1, b2, a1
// and a2 at zero and gain 1, so in decimatorDb's product they add only the constant ratio b0/a0.
TEST(DecimatorTables, Order2IsOneEllipticSection) {
  using namespace analyzer;
  EXPECT_NEAR(decimatorDb(fAAB_2, fAAA_2, fAAG_2, 0.108), -3.0, 0.2);
  EXPECT_NEAR(decimatorDb(fAAB_2, fAAA_2, fAAG_2, 0.25), -20.0, 0.3);
  // At f = 0.5, z^-1 is -1, so this reads g*(b0-b1+b2)/(a0-a1+a2) for the single section.
  EXPECT_NEAR(decimatorDb(fAAB_2, fAAA_2, fAAG_2, 0.5), -40.0, 0.05);
  for (int s = 1; s < 3; ++s) {
    EXPECT_EQ(fAAB_2[3 * s + 1], 0.0f);
    EXPECT_EQ(fAAB_2[3 * s + 2], 0.0f);
    EXPECT_EQ(fAAA_2[3 * s + 1], 0.0f);
    EXPECT_EQ(fAAA_2[3 * s + 2], 0.0f);
    EXPECT_EQ(fAAG_2[s], 1.0f);
  }
}

// IEC 61672-1 weightings from their analog pole frequencies, normalised at
// 1 kHz, at the exact base-ten band frequencies behind the nominal ones.
double iecWeighting(bool a, double f) {
  const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
  auto response = [&](double x) {
    const double x2 = x * x;
    // r is the C-weighting magnitude f4²x²/((x²+f1²)(x²+f4²)). The A curve multiplies in
    // x²/sqrt((x²+f2²)(x²+f3²)).
    double r = f4 * f4 * x2 / ((x2 + f1 * f1) * (x2 + f4 * f4));
    if (a) r *= x2 / std::sqrt((x2 + f2 * f2) * (x2 + f3 * f3));
    return 20.0 * std::log10(r);
  };
  // Subtracting the response at 1 kHz makes both curves read exactly 0 dB there.
  return response(f) - response(1000.0);
}

TEST(WeightingTables, MatchIecValuesRoundedToTenthDb) {
  using namespace analyzer;
  for (int i = 0; i < 31; ++i) {
    // The tables run upward in frequency. For example, i = 0 gives 10^-1.7 kHz ≈ 19.95 Hz, i = 17
    // gives 1 kHz and i = 30 gives 10^1.3 kHz ≈ 19.95 kHz.
    const double f = 1000.0 * std::pow(10.0, (i - 17) / 10.0);
    // 0.0501 allows for rounding to a tenth of a dB (at most 0.05) plus float error.
    EXPECT_NEAR(weight_a[i], iecWeighting(true, f), 0.0501) << f << " Hz";
    EXPECT_NEAR(weight_c[i], iecWeighting(false, f), 0.0501) << f << " Hz";
    EXPECT_EQ(weight_flat[i], 0.0f);
  }
  EXPECT_FLOAT_EQ(weight_a[0], -50.5f);
  EXPECT_FLOAT_EQ(weight_a[17], 0.0f);
  EXPECT_FLOAT_EQ(weight_a[30], -9.3f);
  EXPECT_FLOAT_EQ(weight_c[0], -6.2f);
  EXPECT_FLOAT_EQ(weight_c[30], -11.2f);
  // Tables are compared by pointer. Selector 1 gives A, 2 gives C, and each other selector tried,
  // including a negative one, gives the flat table.
  EXPECT_EQ(weightingTable(1), weight_a);
  EXPECT_EQ(weightingTable(2), weight_c);
  for (int w : {0, 3, -1}) EXPECT_EQ(weightingTable(w), weight_flat);
}

// Each coefficient is a one-pole smoothing factor 1 - exp(-1/(tau*rate)). Stage k runs at fs/2^k
// and the bottom bank at fs/32. Speeds 3 and 4 give the bottom bank twice the time constant, and
// speeds 7 and -1 fall back to speed 0.
TEST(LevelCoefficients, FollowTimeConstantsPerSpeedAndRate) {
  struct Speed {
    int speed;
    double bank;
    double bottom;
  };
  const Speed speeds[] = {{0, 0.125, 0.125}, {1, 0.25, 0.25},   {2, 1.0, 1.0},     {3, 0.15, 0.3},
                          {4, 0.25, 0.5},    {7, 0.125, 0.125}, {-1, 0.125, 0.125}};
  for (double fs : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0}) {
    for (const Speed& sp : speeds) {
      SCOPED_TRACE(testing::Message() << fs << " Hz, speed " << sp.speed);
      const analyzer::LevelCoefficients c =
          analyzer::levelCoefficients(static_cast<float>(fs), sp.speed);
      auto want = [](double tau, double rate) { return 1.0 - std::exp(-1.0 / (tau * rate)); };
      EXPECT_NEAR(c.top, want(sp.bank, fs), 1e-6 * double{c.top});
      for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(c.stage[k], want(sp.bank, fs / std::pow(2.0, k)), 1e-6 * double{c.stage[k]})
            << k;
      EXPECT_NEAR(c.bottom, want(sp.bottom, fs / 32.0), 1e-6 * double{c.bottom});
    }
  }
  const analyzer::LevelCoefficients c = analyzer::levelCoefficients(44100.0f, 0);
  // Traced at 44100 Hz and speed 0, tau*rate is 0.125*44100 = 5512.5, giving 1/5512.5 ≈ 1.8139e-4.
  // For the bottom bank, 0.125*1378.125 = 172.27, so x = 5.805e-3 and x - x²/2 ≈ 5.788e-3.
  EXPECT_NEAR(c.top, 1.8139e-4, 1e-8);
  EXPECT_NEAR(c.bottom, 5.788e-3, 1e-6);
}

}  // namespace
