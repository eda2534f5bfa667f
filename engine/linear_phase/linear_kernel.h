// The linear-phase kernel: N + 1 symmetric taps centred on sample N/2, the
// windowed autocorrelation of the impulse response of one section per band.
// Its spectrum is the squared magnitude of the section chain, which is the
// magnitude of the two identical sections per band the IIR path runs.
//
// Written once over the element type: double builds one band set, double2
// both at once (lane 0 the second set, lane 1 the first).
#pragma once

#include <cstdint>

#include "platform/aligned_buffer.h"
#include "engine/linear_phase/band_chain.h"
#include "dsp/fft/fft_types.h"

// The first half of the Hamming window of N + 1 points:
// w[i] = 0.54 − 0.46·cos(2πi/N) for i = 0 … N/2 − 1 (its middle value, 1, is
// never stored or applied).
void fillKernelWindow(double* window, int64_t windowSize);

// The eight sections of a band set (or of both, one per lane).
template <typename T>
struct KernelSections {
  T b0[kNumBands], b1[kNumBands], b2[kNumBands], a1[kNumBands], a2[kNumBands];
};
KernelSections<double> kernelSections(const CoefficientTables& tables, int set);
KernelSections<double2> kernelSections(const CoefficientTables& tables);

// The kernel in the time domain, 2N values in the interleaved-halves layout
// of a 2N-point real transform (sample m < N at 2m, sample N at 1), built in
// `kernel` with `scratch` (2N values) as work space:
//  1. h[n], n = 0 … N/2: the unit impulse through the sections in band order,
//     each section once (a response that has not decayed by N/2 is cut
//     there); with guard, every section output passes (y + 1e-18) − 1e-18;
//  2. the linear convolution of h with its reverse by 2N-point transforms,
//     so that sample m holds R(m − N/2), R(l) = Σ h[n]·h[n + |l|];
//  3. samples i and N − i (i < N/2) both become window[i]·R(i − N/2).
template <typename T>
void buildKernelTime(T* kernel, T* scratch, const KernelSections<T>& sections,
                     const double* window, int64_t windowSize, bool guard);

// The time-domain kernel made ready for the frames' spectral multiply: its
// forward transform, scaled so that the unnormalised inverse of a product
// gives the convolution itself.
template <typename T>
void kernelToSpectrum(T* kernel, int64_t windowSize);

// The kernel as the audio thread receives it: its partition spectra for the
// FIR stage (kernel_partitions.h) with the sizes they were made for.  The
// kernel was built for windowSize, and blockLength never exceeds twice it.
struct FrameKernel {
  int64_t windowSize = 4096;
  int64_t blockLength = 8192;
  // False for the all-zero kernel that LinPhase off leaves.
  bool linear = false;
  // Counts the kernels built (and republished) since construction.
  uint64_t generation = 0;
  // partitionLayout(windowSize, blockLength).values() are used; empty acts
  // as a zero kernel.
  AlignedBuffer<double2> partitions;

  // Takes over another's kernel, growing the room for its partitions when
  // it needs more (on the thread that hands kernels over, never the audio
  // thread).
  void copyFrom(const FrameKernel& other);
};

// The kernel the builder keeps: besides what the frames use, the whole
// kernel as one scaled spectrum of 2N points.
struct LinearKernel : FrameKernel {
  explicit LinearKernel(int64_t maxWindowSize)
      : spectrum(static_cast<size_t>(2 * maxWindowSize)) {}

  AlignedBuffer<double2> spectrum;
};
