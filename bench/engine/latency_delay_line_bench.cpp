// The latency delay line alone, per pair, in blocks with no padding change:
// the paddings of mode 2 at 44.1 kHz (the IIR path's and Power off's
// 24638, the linear phase's 22079 at LOW), the longest (100000, VeloraArden's) and none,
// in blocks of 1 to 512 pairs (the frame's block).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/frame_block.h"
#include "engine/latency_delay_line.h"

namespace {

// range(0): the padding; range(1): pairs a block.
void DelayLinePushBlock(benchmark::State& state) {
  const int64_t padding = state.range(0), n = state.range(1);
  LatencyDelayLine line(100000);
  struct Block {
    PairBlock<kFrameBlock> pairs, scratch;
    Coding codings[kFrameBlock], codingScratch[kFrameBlock];
  };
  auto b = std::make_unique<Block>();
  for (int64_t i = 0; i < n; ++i) {
    b->pairs.at[i] = _mm_set_pd(double(i), -double(i));
    b->codings[i] = Coding::kLeftRight;
  }
  for (auto _ : state) {
    line.pushBlock(b->pairs.at, b->codings, n, padding, b->scratch.at, b->codingScratch);
    benchmark::DoNotOptimize(b->pairs.at);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["s/pair"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void paddingsAndBlocks(benchmark::internal::Benchmark* b) {
  for (int64_t padding : {0, 63, 22079, 24638, 100000})
    for (int64_t n : {1, 64, 512}) b->Args({padding, n});
}

}  // namespace

BENCHMARK(DelayLinePushBlock)->Apply(paddingsAndBlocks);
