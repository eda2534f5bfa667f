// What the linear-phase path costs per stereo host sample: each FIR member
// at each Resolution (48 kHz host rate and blocks of 512 for the members
// that run there, their own rates for the downsampling ones), and the cost
// at the block sizes a host may announce, down to 1, for every FIR member.
#include "bench/engine/member_bench.h"

namespace {

// range(0): Resolution step; range(1): QUIL.  At 48 kHz QUIL off runs the
// FIR stage at the host rate (Plain), QUIL on at twice it (Upsampled).
template <bool kDouble>
void runAt48k(benchmark::State& s) {
  timeMember<kDouble>(s, {48000, true, s.range(1) != 0, static_cast<int>(s.range(0))});
}

void LinearPhase48k32(benchmark::State& s) { runAt48k<false>(s); }
void LinearPhase48k64(benchmark::State& s) { runAt48k<true>(s); }

// range(0): host rate; range(1): QUIL; Resolution LOW.
void LinearPhaseRates32(benchmark::State& s) {
  timeMember<false>(s, {static_cast<float>(s.range(0)), true, s.range(1) != 0, 0});
}

// range(0): host rate; range(1): the announced block size (and the frames
// of every call); range(2): Resolution step; range(3): QUIL.  At 44.1 kHz
// QUIL off runs Plain and QUIL on Upsampled; at 192 kHz Downsampled4 and
// Downsampled2.
void LinearPhaseBlockSize32(benchmark::State& s) {
  MemberBenchSettings m{static_cast<float>(s.range(0)), true, s.range(3) != 0, static_cast<int>(s.range(2))};
  m.block = static_cast<int>(s.range(1));
  timeMember<false>(s, m);
}

void resolutionsAndQuil(benchmark::internal::Benchmark* b) {
  for (int64_t quil : {0, 1})
    for (int64_t resolution : {0, 1, 2}) b->Args({resolution, quil});
}

void blockSizes(benchmark::internal::Benchmark* b) {
  for (int64_t rate : {44100, 192000})
    for (int64_t quil : {0, 1})
      for (int64_t resolution : {0, 2})
        for (int64_t block : {1, 16, 64, 256, 512}) b->Args({rate, block, resolution, quil});
}

}  // namespace

BENCHMARK(LinearPhase48k32)->Apply(resolutionsAndQuil);
BENCHMARK(LinearPhase48k64)->Apply(resolutionsAndQuil);
// Downsampled2 (96 kHz QUIL off, 192 kHz QUIL on), Downsampled4 (192 kHz
// QUIL off), Plain at 96 kHz with QUIL on.
BENCHMARK(LinearPhaseRates32)->Args({96000, 0})->Args({96000, 1})->Args({192000, 0})->Args({192000, 1});
BENCHMARK(LinearPhaseBlockSize32)->Apply(blockSizes);
