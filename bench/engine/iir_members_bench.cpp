// The IIR members and the bypass member, ns per stereo sample at the usual
// host rates with 0, 1, 4 and 8 active bands (the frame alone at 0), and
// the IIR members at the block sizes a host may announce, down to 1, where
// the work each call adds besides its samples shows.
#include "bench/engine/member_bench.h"

namespace {

// range(0) is the host rate, range(1) the number of active bands.
template <bool kDouble>
void runIIR(benchmark::State& s, bool quil) {
  MemberBenchSettings m{static_cast<float>(s.range(0)), false, quil};
  m.activeBands = static_cast<int>(s.range(1));
  timeMember<kDouble>(s, m);
}

void PlainIIR32(benchmark::State& s) { runIIR<false>(s, false); }
void PlainIIR64(benchmark::State& s) { runIIR<true>(s, false); }
// QUIL on below 80 kHz: the band chain at twice the host rate.
void UpsampledIIR32(benchmark::State& s) { runIIR<false>(s, true); }
void UpsampledIIR64(benchmark::State& s) { runIIR<true>(s, true); }

// range(0): the announced block size (and the frames of every call);
// range(1): QUIL (PlainIIR or UpsampledIIR); 44.1 kHz, 8 active bands.
void IIRBlockSize32(benchmark::State& s) {
  MemberBenchSettings m{44100, false, s.range(1) != 0};
  m.block = static_cast<int>(s.range(0));
  timeMember<false>(s, m);
}

// Power off: the input only delayed by the latency padding.
template <bool kDouble>
void runBypass(benchmark::State& s) {
  MemberBenchSettings m{static_cast<float>(s.range(0)), false, false};
  m.power = false;
  timeMember<kDouble>(s, m);
}

void Bypass32(benchmark::State& s) { runBypass<false>(s); }
void Bypass64(benchmark::State& s) { runBypass<true>(s); }

void hostRatesAndBands(benchmark::internal::Benchmark* b) {
  for (int64_t rate : {44100, 96000, 192000})
    for (int64_t bands : {0, 1, 4, 8}) b->Args({rate, bands});
}

void lowRatesAndBands(benchmark::internal::Benchmark* b) {
  for (int64_t rate : {44100, 48000})
    for (int64_t bands : {0, 1, 4, 8}) b->Args({rate, bands});
}

void blockSizes(benchmark::internal::Benchmark* b) {
  for (int64_t quil : {0, 1})
    for (int64_t block : {1, 16, 64, 512}) b->Args({block, quil});
}

}  // namespace

BENCHMARK(PlainIIR32)->Apply(hostRatesAndBands);
BENCHMARK(PlainIIR64)->Apply(hostRatesAndBands);
BENCHMARK(UpsampledIIR32)->Apply(lowRatesAndBands);
BENCHMARK(UpsampledIIR64)->Apply(lowRatesAndBands);
BENCHMARK(IIRBlockSize32)->Apply(blockSizes);
BENCHMARK(Bypass32)->Arg(44100)->Arg(96000)->Arg(192000);
BENCHMARK(Bypass64)->Arg(44100)->Arg(96000)->Arg(192000);
