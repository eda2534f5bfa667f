// The frame's per-block pieces against their per-sample definitions: the
// latency delay line, the meters and the gain glide.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/gain_glide.h"
#include "engine/latency_delay_line.h"
#include "engine/meters.h"

namespace {

struct Pairs {
  __m128d at[1024];
  Coding codings[1024];
};

// The coding pair k goes in with: the line hands it back with the pair.
Coding codingOf(int64_t k) { return k % 3 == 0 ? Coding::kMidSide : Coding::kLeftRight; }

double laneA(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
double laneB(__m128d v) { return _mm_cvtsd_f64(v); }

// Random block lengths up to 1024 covering `total` pairs.
std::vector<int64_t> randomSplit(std::mt19937_64& rng, int64_t total) {
  std::vector<int64_t> lengths;
  while (total > 0) {
    const int64_t n = std::min<int64_t>(total, 1 + static_cast<int64_t>(rng() % (rng() % 2 ? 8 : 1024)));
    lengths.push_back(n);
    total -= n;
  }
  return lengths;
}

TEST(LatencyDelayLineTest, BlocksOfAnyLengthDelayByThePadding) {
  std::mt19937_64 rng(3);
  auto pairs = std::make_unique<Pairs>(), scratch = std::make_unique<Pairs>();
  for (int64_t padding : {0, 1, 7, 300, 2048}) {
    LatencyDelayLine line(2048);
    int64_t k = 0;  // pairs written so far; pair k carries k + 1 in channel A, -(k + 1) in B
    for (int64_t n : randomSplit(rng, 6000)) {
      for (int64_t i = 0; i < n; ++i) {
        pairs->at[i] = _mm_set_pd(double(k + i + 1), -double(k + i + 1));
        pairs->codings[i] = codingOf(k + i);
      }
      line.pushBlock(pairs->at, pairs->codings, n, padding, scratch->at, scratch->codings);
      for (int64_t i = 0; i < n; ++i) {
        const double expected = k + i >= padding ? double(k + i - padding + 1) : 0.0;
        ASSERT_EQ(laneA(pairs->at[i]), expected) << "padding " << padding << ", pair " << k + i;
        ASSERT_EQ(laneB(pairs->at[i]), -expected) << "padding " << padding << ", pair " << k + i;
        ASSERT_EQ(pairs->codings[i], k + i >= padding ? codingOf(k + i - padding) : Coding::kLeftRight);
      }
      k += n;
    }
  }
}

// While the padding changes, the line gives what a queue of the pairs due
// gives, one pair at a time: each pair with its coding joins the queue and
// the oldest leaves it.  A longer padding queues silence behind the newest
// pair, a shorter one drops the newest: every pair that comes out comes
// when it was due.
TEST(LatencyDelayLineTest, PaddingChangesBetweenBlocksKeepEveryPairAtItsTime) {
  struct Due {
    double a, b;
    Coding c;
  };
  struct Queue {
    std::deque<Due> due;
    void push(double x, double y, Coding coding, size_t padding, double* outA, double* outB, Coding* outC) {
      while (due.size() < padding) due.push_back({0.0, 0.0, Coding::kLeftRight});
      while (due.size() > padding) due.pop_back();
      due.push_back({x, y, coding});
      *outA = due.front().a, *outB = due.front().b, *outC = due.front().c;
      due.pop_front();
    }
  } ring;
  std::mt19937_64 rng(4);
  auto pairs = std::make_unique<Pairs>(), scratch = std::make_unique<Pairs>();
  LatencyDelayLine line(64);
  int64_t k = 0;
  for (int64_t n : randomSplit(rng, 20000)) {
    const int64_t padding = static_cast<int64_t>(rng() % 65);
    for (int64_t i = 0; i < n; ++i) {
      pairs->at[i] = _mm_set_pd(double(k + i + 1), -double(k + i + 1));
      pairs->codings[i] = codingOf(k + i);
    }
    line.pushBlock(pairs->at, pairs->codings, n, padding, scratch->at, scratch->codings);
    for (int64_t i = 0; i < n; ++i) {
      double a, b;
      Coding c;
      ring.push(double(k + i + 1), -double(k + i + 1), codingOf(k + i), static_cast<size_t>(padding), &a, &b, &c);
      ASSERT_EQ(laneA(pairs->at[i]), a) << "pair " << k + i << ", padding " << padding;
      ASSERT_EQ(laneB(pairs->at[i]), b) << "pair " << k + i << ", padding " << padding;
      ASSERT_EQ(pairs->codings[i], c) << "pair " << k + i << ", padding " << padding;
    }
    k += n;
  }
}

// The step's own rounding: the distance 1.5 + 2^-24 between the level
// 1.5 + 2^-23 and the magnitude 2^-24 ties, rounds to even (1.5), and the
// level drops one float step though the magnitude is far below it.
TEST(MetersTest, StepRoundsTheDistanceToFloat) {
  EXPECT_EQ(Meters::step(1.5f + 0x1p-23f, 0x1p-24), 1.5f);
  EXPECT_EQ(Meters::step(0.25f, 0.5), 0.5f);
  EXPECT_EQ(Meters::step(0.5f, 0.25), 0.5f);
}

class MetersBlockTest : public testing::TestWithParam<bool> {};

TEST_P(MetersBlockTest, BlockStepsEqualTheStepOnEachPair) {
  if (GetParam() && !processorRunsAvx()) GTEST_SKIP() << "this processor has no AVX";
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pairs = std::make_unique<Pairs>();
  Meters meters(GetParam());
  float a = 0.0f, b = 0.0f;
  int drops = 0;  // steps that lowered a level: the rounding is covered
  for (int block = 0; block < 400; ++block) {
    const int64_t n = 1 + static_cast<int64_t>(rng() % 1024);
    // Doubles; slow rises; and float levels met by magnitudes of a few bits
    // far below them, whose distances to the levels often tie; now and then
    // a reset.
    const int kind = static_cast<int>(rng() % 3);
    auto magnitude = [&] {
      if (kind == 0) return unit(rng);
      if (rng() % 64 == 0) return double(static_cast<float>(unit(rng)));
      return std::ldexp(double(rng() % 4), -22 - int(rng() % 4));
    };
    for (int64_t i = 0; i < n; ++i) {
      double x = magnitude(), y = magnitude();
      if (kind == 2 && block % 2) x = y = 0.001 * double(block * 1024 + i) / 409600.0;
      pairs->at[i] = _mm_set_pd(rng() % 2 ? x : -x, rng() % 2 ? y : -y);
    }
    if (rng() % 16 == 0) meters.reset(), a = b = 0.0f;
    meters.update(pairs->at, n);
    for (int64_t i = 0; i < n; ++i) {
      const float lastA = a;
      a = Meters::step(a, std::fabs(laneA(pairs->at[i])));
      b = Meters::step(b, std::fabs(laneB(pairs->at[i])));
      drops += a < lastA;
    }
    float levelA, levelB;
    meters.get(&levelA, &levelB);
    ASSERT_EQ(std::memcmp(&a, &levelA, sizeof a), 0) << "block " << block;
    ASSERT_EQ(std::memcmp(&b, &levelB, sizeof b), 0) << "block " << block;
  }
  EXPECT_GT(drops, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, MetersBlockTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "AVX" : "SSE2"; });

TEST(GainGlideTest, BlockGainsEqualTheStepOnEachSample) {
  const double smoothing = 0.003;
  std::vector<double> gains(512);
  double block = 1.0, plain = 1.0;
  int settled = 0;
  // Glides to 0.25, settles, glides back; blocks of 512 and of 1.
  for (double target : {0.25, 0.25, 1.0}) {
    for (int call = 0; call < 40; ++call) {
      const int64_t n = call % 2 ? 512 : 1;
      const bool gliding = glideBlock(block, target, smoothing, gains.data(), n);
      settled += !gliding;
      for (int64_t i = 0; i < n; ++i) {
        plain = glideStep(plain, target, smoothing);
        const double g = gliding ? gains[static_cast<size_t>(i)] : block;
        ASSERT_EQ(std::memcmp(&g, &plain, sizeof g), 0) << "target " << target << ", call " << call;
      }
      ASSERT_EQ(std::memcmp(&block, &plain, sizeof block), 0);
    }
  }
  EXPECT_GT(settled, 0);
}

}  // namespace
