// The resampler taps against their window formulas, and the x4 blocks
// against ideal delayed signals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/resampler.h"

namespace {

long double halfBandTap(int d) {
  const long double pi = 3.141592653589793238462643383279L;
  return std::sin(pi * d / 2) / (pi * d) * (0.54L + 0.46L * std::cos(pi * d / 64));
}

long double quarterBandTap(int d) {
  const long double pi = 3.141592653589793238462643383279L;
  return std::sin(pi * d / 4) / (pi * d) *
         (0.35875L + 0.48829L * std::cos(pi * d / 128) + 0.14128L * std::cos(2 * pi * d / 128) +
          0.01168L * std::cos(3 * pi * d / 128));
}

double lane(__m128d v, int l) { return l ? _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)) : _mm_cvtsd_f64(v); }

ResamplerTaps filledTaps() {
  ResamplerTaps t;
  t.fill();
  return t;
}

}  // namespace

TEST(ResamplerTaps, HalfBandTableFollowsItsFormula) {
  long double sum = 0;
  for (int i = 0; i < kHalfBandTaps; ++i) {
    const long double f = halfBandTap(63 - 2 * i);
    EXPECT_LE(std::fabs((nonzerocoeff2[i] - f) / f), 1e-15L) << i;
    sum += nonzerocoeff2[i];
  }
  const struct {
    int i;
    double value;
  } checks[] = {{0, -0.0004070025915220848},
                {1, 0.00044343596524697295},
                {30, -0.10557502773280954},
                {31, 0.31813351381260263}};
  for (const auto& c : checks) EXPECT_NEAR(nonzerocoeff2[c.i], c.value, 1e-15 * std::fabs(c.value));
  EXPECT_NEAR(static_cast<double>(sum), 0.24980248272168, 1e-14);
}

TEST(ResamplerTaps, QuarterBandTableIsItsFormulaToThirteenDigits) {
  for (int i = 0; i < kQuarterBandTaps; ++i) {
    const int d = 127 - i - i / 3;
    ASSERT_NE(d % 4, 0) << i;
    char text[40];
    std::snprintf(text, sizeof text, "%.12Le", quarterBandTap(d));
    EXPECT_EQ(nonzerocoeff4[i], std::strtod(text, nullptr)) << i << " d=" << d;
  }
  EXPECT_EQ(nonzerocoeff4[0], -1.214600038249e-07);
  EXPECT_EQ(nonzerocoeff4[3], 5.138895952625e-07);
  EXPECT_EQ(nonzerocoeff4[93], 0.07479107816358);
  EXPECT_EQ(nonzerocoeff4[94], 0.1589329399516);
  EXPECT_EQ(nonzerocoeff4[95], 0.2250005513722);
}

TEST(ResamplerTaps, WorkingTapsAreScaledInBothLanes) {
  const ResamplerTaps t = filledTaps();
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(lane(t.t2[7], l), 2 * nonzerocoeff2[7]);
    EXPECT_EQ(lane(t.t4[50], l), 4 * nonzerocoeff4[50]);
  }
}

// The x4 decimator as a member runs it: one write per host sample, one sum
// on every fourth.  Lane 1 carries a passband tone, lane 0 a tone above the
// new Nyquist frequency (1/8 of the host rate).
TEST(QuarterBandResampler, DecimationKeepsThePassbandAndRemovesWhatWouldFold) {
  const ResamplerTaps t = filledTaps();
  for (double stop : {0.15, 0.2, 0.3, 0.45}) {
    ResamplerState r;
    r.clear();
    r.beginCall(kDownsampled4DecimationRing);
    const double pass = 0.03;  // cycles per host sample
    double worstPass = 0, worstStop = 0;
    for (int n = 0; n < 4000; ++n) {
      r.pushDecimation(_mm_set_pd(std::sin(2 * M_PI * pass * n), std::sin(2 * M_PI * stop * n)),
                       kDownsampled4DecimationRing);
      if (n % 4 != 0 || n < 300) continue;
      const __m128d u = quarterBandDecimation(
          r.decimationAgesBeforePosition(kDownsampled4DecimationRing), t.t4);
      // The decimator delays by 127 host samples.
      worstPass = std::max(worstPass, std::fabs(lane(u, 1) - std::sin(2 * M_PI * pass * (n - 127))));
      worstStop = std::max(worstStop, std::fabs(lane(u, 0)));
    }
    EXPECT_LT(worstPass, 1e-4) << stop;
    EXPECT_LT(worstStop, 1e-4) << stop;  // −80 dB
  }
}

// The x4 interpolator: values written at a quarter of the host rate come
// back on every host sample, 128 host samples (32 input samples) late.
TEST(QuarterBandResampler, InterpolationFillsTheThreePhasesBetween) {
  const ResamplerTaps t = filledTaps();
  ResamplerState r;
  r.clear();
  const double f = 0.02;  // cycles per host sample
  double worst = 0;
  for (int n = 0; n < 4000; ++n) {
    const int phase = n % 4;
    if (phase == 0) r.pushInterpolation(_mm_set1_pd(std::cos(2 * M_PI * f * n)));
    const __m128d* age = r.interpolationAges();
    const __m128d y = phase == 0 ? age[-32] : quarterBandInterpolation(age, t.t4, phase);
    if (n > 300) worst = std::max(worst, std::fabs(lane(y, 1) - std::cos(2 * M_PI * f * (n - 128))));
  }
  EXPECT_LT(worst, 1e-4);
}

// A change of member without a suspend (the host changed the rate) can leave
// the decimation position beyond the next member's shorter ring: it starts
// again inside it, and the sums read the history the previous member left.
TEST(QuarterBandResampler, PositionLeftBeyondAShorterRingStartsInside) {
  const ResamplerTaps t = filledTaps();
  const double halfBandDc = 1.0 + 4 * 0.24980248272168;
  ResamplerState r;
  r.clear();
  r.beginCall(kDownsampled4DecimationRing);
  for (int n = 0; n < 250; ++n) r.pushDecimation(_mm_set1_pd(1.0), kDownsampled4DecimationRing);
  r.beginCall(kDownsampled2DecimationRing);
  ASSERT_LT(r.decimationPosition, kDownsampled2DecimationRing);
  r.pushDecimation(_mm_set1_pd(1.0), kDownsampled2DecimationRing);
  const __m128d u = halfBandDecimation(r.decimationAgesBeforePosition(kDownsampled2DecimationRing), t.t2, 0);
  EXPECT_NEAR(lane(u, 1), halfBandDc, 1e-12);
}
