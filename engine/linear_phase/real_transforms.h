// The real transforms of our FFT library, chosen once by size and called
// through a small table: any power of two from 4 to 65536 points
// (transformsOfSize), or the 2N points of a window size N = 4096, 8192,
// 16384 or 32768 (transformsForWindow).  Scalar (double) and two-lane
// (double2) forms.  Asking for any other size is a programming error and
// stops the program: a transform that silently did nothing would pass
// garbage on.
#pragma once

#include <cstdint>

#include "dsp/fft/fft.h"

template <typename T>
struct RealTransforms {
  int64_t points;
  void (*forward)(T*);             // in place
  void (*inverse)(T*);             // unnormalised
  void (*multiply)(T*, const T*);  // a := a · b, bin by bin
  void (*scale)(T*);               // the normalisation before the inverse
};

inline constexpr int64_t kSmallestWindow = 4096;
inline constexpr int64_t kLargestWindow = 32768;
inline constexpr int64_t kSmallestTransform = 4;
inline constexpr int64_t kLargestTransform = 65536;

// Where time t of a real signal of `points` values sits in the transforms'
// interleaved-halves layout: slot 2t in the first half, 2(t − points/2) + 1
// in the second.
inline constexpr int64_t interleavedSlot(int64_t t, int64_t points) {
  return t < points / 2 ? 2 * t : 2 * (t - points / 2) + 1;
}

// True for the window sizes that have transforms.
bool isTransformWindowSize(int64_t windowSize);

template <typename T>
const RealTransforms<T>& transformsOfSize(int64_t points);

// The transforms of 2N points for window size N.
template <typename T>
const RealTransforms<T>& transformsForWindow(int64_t windowSize);
