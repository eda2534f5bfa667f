// The IIR member at the host rate.
#include "bench/engine/member_bench.h"

namespace {

void PlainIIR32(benchmark::State& s) { runMember<false>(s, false, false); }
void PlainIIR64(benchmark::State& s) { runMember<true>(s, false, false); }

}  // namespace

BENCHMARK(PlainIIR32)->Arg(44100)->Arg(96000)->Arg(192000);
BENCHMARK(PlainIIR64)->Arg(44100)->Arg(96000)->Arg(192000);
