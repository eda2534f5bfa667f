// The resampled paths around a stage that only delays, as the FIR stage
// does with every band off: gains at DC, where impulses leave and how
// large they are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/linear_phase/resampled_paths.h"

namespace {

// Sums of the one-sided taps, from their formulas (resampler_test.cpp).
constexpr double kHalfBandSum = 0.24980248272168;
constexpr double kQuarterBandSum = 0.3749999046662541;
constexpr double kMidGain = 4 * kHalfBandSum;

double laneA(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// Returns the value it was given `delay` steps before.
struct DelayStage {
  explicit DelayStage(size_t delay) : ringA(delay + 1), ringB(delay + 1) {}
  __m128d operator()(__m128d v) {
    ringA[at] = laneA(v);
    ringB[at] = _mm_cvtsd_f64(v);
    at = (at + 1) % ringA.size();
    return _mm_set_pd(ringA[at], ringB[at]);
  }
  std::vector<double> ringA, ringB;
  size_t at = 0;
};

enum class Path { kTwice, kHalf, kQuarter };

// Runs the path over x (channel A) from cleared state.
std::vector<double> run(Path path, size_t stageDelay, const std::vector<double>& x,
                        int64_t startPhase = 0) {
  ResamplerTaps t;
  t.fill();
  ResamplerState r;
  r.clear();
  r.phase = startPhase;
  DelayStage stage(stageDelay);
  const int64_t ring = path == Path::kTwice  ? kUpsampledDecimationRing
                       : path == Path::kHalf ? kDownsampled2DecimationRing
                                             : kDownsampled4DecimationRing;
  r.beginCall(ring);
  std::vector<double> y;
  for (double v : x) {
    const __m128d in = _mm_set1_pd(v);
    const __m128d out = path == Path::kTwice  ? twiceRatePath<false>(r, t, stage, in)
                        : path == Path::kHalf ? halfRatePath(r, t, stage, in)
                                              : quarterRatePath(r, t, stage, in);
    y.push_back(laneA(out));
  }
  return y;
}

std::vector<double> impulseAt(size_t n, size_t length) {
  std::vector<double> x(length, 0.0);
  x[n] = 1.0;
  return x;
}

size_t peak(const std::vector<double>& y) {
  size_t best = 0;
  for (size_t i = 1; i < y.size(); ++i)
    if (std::fabs(y[i]) > std::fabs(y[best])) best = i;
  return best;
}

}  // namespace

TEST(ResampledPaths, TwiceRateAroundAStage) {
  const size_t d = 5;  // odd, as N/2 + B/2 − 1 is
  const auto dc = run(Path::kTwice, d, std::vector<double>(400, 1.0));
  for (size_t i = 300; i < dc.size(); ++i) ASSERT_NEAR(dc[i], 0.5 * (1 + kMidGain * kMidGain), 1e-12);
  const auto y = run(Path::kTwice, d, impulseAt(0, 300));
  EXPECT_EQ(peak(y), 62 + (d + 1) / 2);
}

TEST(ResampledPaths, HalfRateAroundAStage) {
  const size_t d = 7;
  const auto dc = run(Path::kHalf, d, std::vector<double>(600, 1.0));
  for (size_t i = 500; i < dc.size(); i += 2) {
    ASSERT_NEAR(dc[i], 0.5 * kMidGain * (1 + kMidGain), 1e-12);  // phase 0: 0.99882
    ASSERT_NEAR(dc[i + 1], 0.5 * (1 + kMidGain), 1e-12);          // phase 1: 0.99960
  }
  EXPECT_NEAR(dc[500], 0.99882, 5e-6);
  EXPECT_NEAR(dc[501], 0.99960, 5e-6);
  const size_t delay = 126 + 2 * d;
  for (size_t at : {size_t{40}, size_t{41}}) {
    const auto y = run(Path::kHalf, d, impulseAt(at, 600));
    EXPECT_EQ(peak(y), at + delay) << at;
    EXPECT_NEAR(y[at + delay], at % 2 ? 0.5 : 0.48784, 5e-6) << at;
  }
  // A phase of 3 left by the quarter-rate path acts as 1: the next sample is
  // phase 0 again, so the stream stays on the grid of a fresh start.
  const auto x = std::vector<double>(600, 1.0);
  const auto resumed = run(Path::kHalf, d, x, 3);
  const auto fresh = run(Path::kHalf, d, std::vector<double>(599, 1.0));
  for (size_t i = 500; i < 599; ++i) ASSERT_EQ(resumed[i + 1], fresh[i]) << i;
}

// With every age on its own tap of the quarter-band filter the path is
// (nearly) a delayed low-pass whatever the phase an impulse enters at: its
// response sums to 1.  Entered at phase 1 it meets the decimation centre on
// a phase-0 sample and leaves as a quarter-height pulse at the exact delay.
TEST(ResampledPaths, QuarterRateAroundAStage) {
  const size_t d = 9;
  const auto dc = run(Path::kQuarter, d, std::vector<double>(1000, 1.0));
  const double gain = 0.25 + 2 * kQuarterBandSum;
  for (size_t i = 700; i < dc.size(); ++i) ASSERT_NEAR(dc[i], gain, 3e-7) << i;
  const size_t delay = 255 + 4 * d;
  for (size_t at = 40; at < 44; ++at) {
    const auto y = run(Path::kQuarter, d, impulseAt(at, 1000));
    double sum = 0;
    for (double v : y) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-3) << at;
    EXPECT_LE(std::abs(static_cast<long>(peak(y)) - static_cast<long>(at + delay)), 2) << at;
    if (at % 4 == 1) {
      EXPECT_EQ(peak(y), at + delay);
      EXPECT_NEAR(y[at + delay], 0.25, 1e-12);
    }
  }
}

// UpsampledIIR's path over blocks (the stage over all the values between
// the resamplers at once) gives what it gives one host sample at a time.
TEST(ResampledPaths, TwiceRateBlocksActAsValueByValue) {
  ResamplerTaps t;
  t.fill();
  ResamplerState one, block;
  one.clear();
  block.clear();
  one.beginCall(kUpsampledDecimationRing);
  block.beginCall(kUpsampledDecimationRing);
  DelayStage stageOne(3), stageBlock(3);
  auto blockStage = [&](__m128d* x, int64_t n) {
    for (int64_t i = 0; i < n; ++i) x[i] = stageBlock(x[i]);
  };
  struct Values {
    __m128d values[300], expected[300], between[600];
  };
  auto v = std::make_unique<Values>();
  size_t at = 0;
  for (size_t n : {1, 5, 64, 1, 300, 229}) {
    for (size_t i = 0; i < n; ++i)
      v->values[i] = _mm_set_pd(std::sin(0.1 * double(at + i)), std::cos(0.37 * double(at + i)));
    for (size_t i = 0; i < n; ++i) v->expected[i] = twiceRatePath<true>(one, t, stageOne, v->values[i]);
    twiceRateBlock(block, t, blockStage, v->values, static_cast<int64_t>(n), v->between);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(laneA(v->values[i]), laneA(v->expected[i])) << at + i;
      ASSERT_EQ(_mm_cvtsd_f64(v->values[i]), _mm_cvtsd_f64(v->expected[i])) << at + i;
    }
    at += n;
  }
}
