// The block chain against the per-sample chain: the same values and the
// same states, bit for bit, at both vector widths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>

#include "engine/linear_phase/band_chain_block.h"
#include "engine/linear_phase/band_design.h"

// Failures name the width.
void PrintTo(ChainWidth width, std::ostream* os) { *os << (width == ChainWidth::kAvx ? "AVX" : "SSE2"); }

namespace {

struct Values {
  __m128d at[1024];
};

bool sameBits(__m128d a, __m128d b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Where two state sets differ first, or -1.
int firstDifferentSection(const BandStates& a, const BandStates& b) {
  for (int i = 0; i < 16; ++i)
    if (!sameBits(a.x1[i], b.x1[i]) || !sameBits(a.x2[i], b.x2[i]) || !sameBits(a.y1[i], b.y1[i]) ||
        !sameBits(a.y2[i], b.y2[i]))
      return i;
  return -1;
}

class BandChainBlockTest : public testing::TestWithParam<ChainWidth> {
 protected:
  void SetUp() override {
    if (GetParam() == ChainWidth::kAvx && widestChainWidth() != ChainWidth::kAvx)
      GTEST_SKIP() << "this processor has no AVX";
  }

  // Any number of active bands in any places, a band on in one set or in
  // both; designed sections of every shape mixed with arbitrary stable ones.
  void randomCoefficients(BandChainCoefficients* c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CoefficientTables t;
    int64_t types[2][kNumBands];
    const uint64_t activeBands = rng() % (kNumBands + 1);
    uint64_t active = 0;
    while (static_cast<uint64_t>(__builtin_popcountll(active)) < activeBands) active |= 1u << (rng() % kNumBands);
    for (int b = 0; b < kNumBands; ++b) {
      const uint64_t on = (active >> b) & 1 ? 1 + rng() % 3 : 0;  // which sets: bit 0 first, bit 1 second
      for (int set = 0; set < 2; ++set) {
        const int64_t shape = static_cast<int64_t>(rng() % kFirstBypass);
        types[set][b] = (on >> set) & 1 ? shape : shape + kFirstBypass;
        BiquadCoefficients k;
        if (rng() % 2) {
          const double fs = 44100.0 * static_cast<double>(1 + rng() % 4);
          k = designSection(types[set][b], 20.0 * std::pow(1000.0, unit(rng)), unit(rng),
                            48.0 * unit(rng) - 24.0, fs);
        } else {
          const double r = 0.999 * unit(rng), w = 3.14159 * unit(rng);
          k = {2 * unit(rng) - 1, 2 * unit(rng) - 1, 2 * unit(rng) - 1, -2 * r * std::cos(w), r * r};
        }
        t.setSection(set, b, k);
      }
    }
    c->build(t, types);
    ASSERT_EQ(static_cast<uint64_t>(c->activeCount), activeBands);
  }

  std::mt19937_64 rng{21};
};

TEST_P(BandChainBlockTest, EqualsThePerSampleChainForEveryBlockLength) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  BandStates plain, block;
  for (int i = 0; i < 16; ++i) {
    plain.x1[i] = _mm_set_pd(value(rng), value(rng)), plain.x2[i] = _mm_set_pd(value(rng), value(rng));
    plain.y1[i] = _mm_set_pd(value(rng), value(rng)), plain.y2[i] = _mm_set_pd(value(rng), value(rng));
  }
  block = plain;
  alignas(16) BandChainCoefficients c;
  auto expected = std::make_unique<Values>(), got = std::make_unique<Values>();
  // One block of each length in turn on the same states: the states a
  // block leaves (frozen for bands that were off) start the next one.
  for (int64_t n = 1; n <= 1024; ++n) {
    ASSERT_NO_FATAL_FAILURE(randomCoefficients(&c));
    for (int64_t i = 0; i < n; ++i) got->at[i] = _mm_set_pd(value(rng), value(rng));
    for (int64_t i = 0; i < n; ++i)
      expected->at[i] = runBandChain(c, plain, got->at[i]);
    runBandChainBlock(c, block, got->at, n, GetParam());
    for (int64_t i = 0; i < n; ++i)
      ASSERT_TRUE(sameBits(expected->at[i], got->at[i]))
          << "length " << n << ", value " << i << ", " << c.activeCount << " active bands";
    ASSERT_EQ(firstDifferentSection(plain, block), -1) << "length " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, BandChainBlockTest, testing::Values(ChainWidth::kSse2, ChainWidth::kAvx),
                         [](const testing::TestParamInfo<ChainWidth>& i) { return testing::PrintToString(i.param); });

}  // namespace
