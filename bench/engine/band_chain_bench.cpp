// The band chain alone over blocks of 512 values (48 kHz peaking bands,
// both sets), ns per stereo sample with 0, 1, 4 and 8 active bands: the
// per-sample chain and the block chain at each vector width.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "engine/linear_phase/band_chain_block.h"
#include "engine/linear_phase/band_design.h"

namespace {

constexpr int64_t kBlock = 512;

// Fixture for one active-band count: both sets get the same sections, built into one coefficient
// block, plus a fixed block of random stereo pairs.
struct ChainBench {
  explicit ChainBench(int64_t activeBands) {
    CoefficientTables t;
    int64_t types[2][kNumBands];
    for (int set = 0; set < 2; ++set)
      for (int b = 0; b < kNumBands; ++b) {
        // Bands at or past activeBands get the bypassed form of the peaking type, so they are
        // built but count as inactive.
        types[set][b] = b < activeBands ? kPeaking : kPeaking + kFirstBypass;
        // Since 2 * b / 2 equals b, the shift is b + b % 2: band 0 sits at 40 Hz, bands 1 and 2 at
        // 160 Hz, bands 3 and 4 at 640 Hz.
        const double f = 40.0 * (1 << (2 * b / 2 + b % 2));
        t.setSection(set, b, designSection(types[set][b], f, 0.5, set ? 6.0 : -6.0, 48000.0));
      }
    c.build(t, types);
    // The filter states start empty, so every band-count run starts from the same state.
    states.clear();
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> d(-0.5, 0.5);
    for (__m128d& v : input) v = _mm_set_pd(d(rng), d(rng));
  }

  alignas(16) BandChainCoefficients c;
  BandStates states;
  __m128d input[kBlock];
  __m128d values[kBlock];
};

// With kIsRate and kInvert, the counter shows elapsed seconds per sample, taking 512 samples for
// each iteration.
void count(benchmark::State& state) {
  const double samples = static_cast<double>(state.iterations() * kBlock);
  state.counters["s/sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ChainPerSample(benchmark::State& state) {
  auto owner = std::make_unique<ChainBench>(state.range(0));
  ChainBench& b = *owner;
  for (auto _ : state) {
    for (int64_t i = 0; i < kBlock; ++i)
      b.values[i] = runBandChain(b.c, b.states, b.input[i]);
    benchmark::DoNotOptimize(b.values);
  }
  count(state);
}

void runBlock(benchmark::State& state, ChainWidth width) {
  auto owner = std::make_unique<ChainBench>(state.range(0));
  ChainBench& b = *owner;
  for (auto _ : state) {
    // The block chain works in place, so the input is copied back each iteration; without this,
    // every pass would filter the previous output.
    std::memcpy(b.values, b.input, sizeof b.values);
    runBandChainBlock(b.c, b.states, b.values, kBlock, width);
    benchmark::DoNotOptimize(b.values);
  }
  count(state);
}

void ChainBlockSse2(benchmark::State& state) { runBlock(state, ChainWidth::kSse2); }

void ChainBlockAvx(benchmark::State& state) {
  // Without AVX this run is skipped rather than timed at a narrower width.
  if (widestChainWidth() != ChainWidth::kAvx) {
    state.SkipWithError("this processor has no AVX");
    return;
  }
  runBlock(state, ChainWidth::kAvx);
}

}  // namespace

// The argument is the number of active bands in each set.
BENCHMARK(ChainPerSample)->Arg(0)->Arg(1)->Arg(4)->Arg(8);
BENCHMARK(ChainBlockSse2)->Arg(0)->Arg(1)->Arg(4)->Arg(8);
BENCHMARK(ChainBlockAvx)->Arg(0)->Arg(1)->Arg(4)->Arg(8);
