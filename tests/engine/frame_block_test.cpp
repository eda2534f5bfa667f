// The frame's per-block pieces against their per-sample definitions: the
// latency delay line, the meters and the gain glide.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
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

// While the padding changes, the line gives what a model in output times
// gives, one pair at a time: slot s holds the pair due at time s; at time
// T the pair with its coding is written to slot T + P, unless a pair is due
// there already (a slot below the mark W, one past the highest written),
// and slot T is read.  A write past W fills the slots from W on with
// silence.  So no pair written is dropped or moved: every pair that comes
// out comes when it was due.  Now and then the line is cleared: silence,
// with nothing written.
TEST(LatencyDelayLineTest, PaddingChangesBetweenBlocksKeepEveryPairAtItsTime) {
  struct Due {
    double a, b;
    Coding c;
  };
  struct Model {
    std::map<int64_t, Due> slots;
    int64_t t = 0, w = 0;
    Due push(Due d, int64_t padding) {
      const int64_t s = t + padding;
      if (s >= w) {
        for (; w < s; ++w) slots[w] = {0.0, 0.0, Coding::kLeftRight};
        slots[s] = d;
        w = s + 1;
      }
      const Due out = slots.at(t);
      slots.erase(t++);
      return out;
    }
    void clear() {
      slots.clear();
      w = t;
    }
  } model;
  std::mt19937_64 rng(4);
  auto pairs = std::make_unique<Pairs>(), scratch = std::make_unique<Pairs>();
  LatencyDelayLine line(64);
  int64_t k = 0, kept = 0, skipped = 0, padding = 0;
  for (int64_t n : randomSplit(rng, 40000)) {
    // A padding held over a few blocks, as between path switches.
    if (rng() % 3 == 0) padding = static_cast<int64_t>(rng() % 65);
    if (rng() % 64 == 0) line.clear(), model.clear();
    for (int64_t i = 0; i < n; ++i) {
      pairs->at[i] = _mm_set_pd(double(k + i + 1), -double(k + i + 1));
      pairs->codings[i] = codingOf(k + i);
    }
    const int64_t before = model.w;
    line.pushBlock(pairs->at, pairs->codings, n, padding, scratch->at, scratch->codings);
    for (int64_t i = 0; i < n; ++i) {
      const Due due = model.push({double(k + i + 1), -double(k + i + 1), codingOf(k + i)}, padding);
      ASSERT_EQ(laneA(pairs->at[i]), due.a) << "pair " << k + i << ", padding " << padding;
      ASSERT_EQ(laneB(pairs->at[i]), due.b) << "pair " << k + i << ", padding " << padding;
      ASSERT_EQ(pairs->codings[i], due.c) << "pair " << k + i << ", padding " << padding;
    }
    (before > model.t - n + padding ? skipped : kept) += 1;
    k += n;
  }
  // Both rules ran: blocks whose first pairs were skipped, and blocks
  // written from their first pair.
  EXPECT_GT(skipped, 20);
  EXPECT_GT(kept, 100);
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
