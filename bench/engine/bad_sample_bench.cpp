// What keeping bad samples (NaN, infinities, values beyond the float range)
// out of the output costs, ns per stereo sample on paths of each kind, in
// float processing at 44.1 kHz (the x4 FIR member at 192 kHz), blocks of
// 512: a clean block, where it must cost nothing, and a block with a NaN
// in its left input, where the channel recovers and the block's bad output
// samples are written as 0.
#include <limits>

#include "bench/engine/member_bench.h"
#include "editions/cove/cove_edition.h"

namespace {

// By range(0).
MemberBenchSettings pathSettings(int64_t path) {
  MemberBenchSettings m{44100, false, false};
  switch (path) {
    case 1:  // UpsampledIIR
      m.quil = true;
      break;
    case 2:  // Plain, the FIR stage at the host rate
      m.linPhase = true;
      break;
    case 3:  // Downsampled4
      m.rate = 192000;
      m.linPhase = true;
      break;
    case 4:  // Power off
      m.power = false;
      break;
    case 5:  // PlainIIR with a band located: the locate path after it
      m.located = 3;
      break;
    case 6:  // PlainIIR with M/S
      m.midSide = true;
      break;
    case 7:  // VeloraCove's plain path
      m.create = &createCove;
      break;
    case 8:  // VeloraCove's double-rate path
      m.create = &createCove;
      m.quil = true;
      break;
    default:  // PlainIIR
      break;
  }
  return m;
}

void pathNames(benchmark::internal::Benchmark* b) {
  b->ArgName("path");
  for (int64_t path = 0; path <= 8; ++path) b->Arg(path);
}

// range(0): the path; with kBad a NaN in every block.
template <bool kBad>
void runPath(benchmark::State& state) {
  const MemberBenchSettings m = pathSettings(state.range(0));
  MemberBench b(m);
  if (kBad) b.setLeftInput(100, std::numeric_limits<double>::quiet_NaN());
  for (auto _ : state) b.processBlock<false>();
  state.SetItemsProcessed(state.iterations() * b.block);
  state.counters["s/sample"] = benchmark::Counter(static_cast<double>(state.iterations() * b.block),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CleanBlock(benchmark::State& s) { runPath<false>(s); }
void NaNBlock(benchmark::State& s) { runPath<true>(s); }

}  // namespace

BENCHMARK(CleanBlock)->Apply(pathNames);
BENCHMARK(NaNBlock)->Apply(pathNames);
