// The frame works through a call in blocks of at most kFrameBlock host
// samples, each step of its sequence over the whole block before the next.
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline constexpr int64_t kFrameBlock = 512;

// Two-lane values (lane 1 channel A, lane 0 channel B) for a block, or for
// the values between the resamplers of a block at twice the host rate.
template <int64_t kLength>
struct PairBlock {
  __m128d at[kLength];
};
