// The FIR members that run at an internal rate other than the host rate, at
// the host rates where the dispatcher picks them (Resolution LOW, blocks of
// 512).
#include "bench/engine/member_bench.h"

namespace {

// The FIR stage at twice the host rate (QUIL on, below 80 kHz): N = 8192.
void Upsampled32(benchmark::State& s) { runMember<false>(s, true, true); }
void Upsampled64(benchmark::State& s) { runMember<true>(s, true, true); }

// At half the host rate: QUIL off from 80 kHz (N = 4096), QUIL on from
// 170 kHz (N = 8192); range(1) is QUIL.
void Downsampled2_32(benchmark::State& s) { runMember<false>(s, true, s.range(1) != 0); }
void Downsampled2_64(benchmark::State& s) { runMember<true>(s, true, s.range(1) != 0); }

// At a quarter of the host rate (QUIL off, from 170 kHz): N = 4096.
void Downsampled4_32(benchmark::State& s) { runMember<false>(s, true, false); }
void Downsampled4_64(benchmark::State& s) { runMember<true>(s, true, false); }

void downsampled2Rates(benchmark::internal::Benchmark* b) {
  b->Args({88200, 0})->Args({96000, 0})->Args({176400, 1})->Args({192000, 1});
}

}  // namespace

BENCHMARK(Upsampled32)->Arg(44100)->Arg(48000);
BENCHMARK(Upsampled64)->Arg(44100)->Arg(48000);
BENCHMARK(Downsampled2_32)->Apply(downsampled2Rates);
BENCHMARK(Downsampled2_64)->Apply(downsampled2Rates);
BENCHMARK(Downsampled4_32)->Arg(176400)->Arg(192000);
BENCHMARK(Downsampled4_64)->Arg(176400)->Arg(192000);
