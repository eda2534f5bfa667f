// The real transforms of 2N points for a window size N, chosen once and
// called through a small table: N = 4096, 8192, 16384 and 32768 select the
// 8192- to 65536-point functions.  Scalar (double) and two-lane (double2)
// forms.  Asking for any other N is a programming error and stops the
// program: a transform that silently did nothing would pass garbage on.
#pragma once

#include <cstdint>

#include "dsp/fft/fft.h"

template <typename T>
struct RealTransforms {
  int64_t windowSize;              // N
  void (*forward)(T*);             // 2N points in place
  void (*inverse)(T*);             // unnormalised
  void (*multiply)(T*, const T*);  // a := a · b, bin by bin
  void (*scale)(T*);               // the normalisation before the inverse
};

inline constexpr int64_t kSmallestWindow = 4096;
inline constexpr int64_t kLargestWindow = 32768;

// True for the window sizes that have transforms.
bool isTransformWindowSize(int64_t windowSize);

template <typename T>
const RealTransforms<T>& transformsForWindow(int64_t windowSize);
