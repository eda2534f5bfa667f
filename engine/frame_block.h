// The frame works through a call in blocks of at most kFrameBlock host
// samples, each step of its sequence over the whole block before the next.
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline constexpr int64_t kFrameBlock = 512;

// The delays of a member's call, in host samples: its filtering path's own
// and the latency padding after it.  `own` is how long a change of the M/S
// coding at the path's input takes to reach its output: 0 for a path that
// codes what it holds anew at the switch.
struct MemberDelays {
  int64_t own;
  int64_t padding;
};

// Two-lane values (lane 1 channel A, lane 0 channel B) for a block, or for
// the values between the resamplers of a block at twice the host rate.
template <int64_t kLength>
struct PairBlock {
  __m128d at[kLength];
};
