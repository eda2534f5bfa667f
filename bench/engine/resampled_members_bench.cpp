// The members that run at an internal rate other than the host rate, at
// the host rates where the dispatcher picks them.
#include "member_bench.h"

namespace {

void UpsampledIIR32(benchmark::State& s) { runMember<false>(s, false, true); }
void UpsampledIIR64(benchmark::State& s) { runMember<true>(s, false, true); }

}  // namespace

BENCHMARK(UpsampledIIR32)->Arg(44100)->Arg(48000);
BENCHMARK(UpsampledIIR64)->Arg(44100)->Arg(48000);
