// The linear-phase kernel cut into partitions of B/2 taps for the FIR
// stage's partitioned convolution.  Each partition is held as the scaled
// spectrum of an F-point real transform, F the least power of two (at least
// 4) that holds 2·(B/2) samples: a block of B/2 inputs convolved with a
// partition of B/2 taps (B/2 + 1 for the last one when B/2 divides N) is at
// most B long, so the F-point circular convolution is the linear one.
#pragma once

#include <cstdint>

#include "dsp/fft/fft_types.h"

struct PartitionLayout {
  int64_t block;   // L = B/2 samples per block, taps per partition
  int64_t points;  // F: transform size
  int64_t count;   // P: partitions covering taps 0 … N
  // Two-lane values of all partition spectra together.
  int64_t values() const { return points * count; }
};

// The layout for window size N and FIR block length B (even, 2 ≤ B ≤ 2N).
PartitionLayout partitionLayout(int64_t windowSize, int64_t blockLength);

// The partition spectra, P blocks of F values, of the kernel given by its
// taps 0 … N (`taps`: 2N values in the interleaved-halves layout of a
// 2N-point transform, sample m < N at 2m, sample N at 1).
void partitionKernel(const double2* taps, int64_t windowSize, const PartitionLayout& layout,
                     double2* spectra);

// acc += x · h, bin by bin, over one F-point real spectrum (DC and Nyquist
// real, then complex pairs), both lanes.
void multiplyAccumulate(double2* acc, const double2* x, const double2* h, int64_t points);
