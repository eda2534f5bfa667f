/*
 * Builds the linear-phase kernel from the band sections. Coefficients are gathered for one set, or
 * for both sets with one set per lane. The time-domain kernel is the windowed autocorrelation of
 * the chain's impulse response, and kernelToSpectrum turns it into a scaled spectrum.
 * FrameKernel::copyFrom hands a built kernel's partitions and sizes to another kernel.
 */
#include "engine/linear_phase/linear_kernel.h"

#include <cmath>
#include <cstring>

#include "engine/linear_phase/kernel_partitions.h"
#include "engine/linear_phase/real_transforms.h"

void fillKernelWindow(double* window, int64_t windowSize) {
  const double n = static_cast<double>(windowSize);
  // Only i < N/2 is filled, because the symmetric samples i and N − i both take window[i].
  for (int32_t i = 0; i < windowSize / 2; ++i)
    window[i] = 0.54 - 0.46 * std::cos(6.283185307179586 * i / n);
}

KernelSections<double> kernelSections(const CoefficientTables& tables, int set) {
  KernelSections<double> s;
  for (int b = 0; b < kNumBands; ++b) {
    const BiquadCoefficients c = tables.section(set, b);
    s.b0[b] = c.b0, s.b1[b] = c.b1, s.b2[b] = c.b2, s.a1[b] = c.a1, s.a2[b] = c.a2;
  }
  return s;
}

KernelSections<double2> kernelSections(const CoefficientTables& tables) {
  KernelSections<double2> s;
  for (int b = 0; b < kNumBands; ++b) {
    const BiquadCoefficients a = tables.section(0, b);
    const BiquadCoefficients c = tables.section(1, b);
    // Lane 0 takes set 1 and lane 1 takes set 0.
    s.b0[b] = double2(c.b0, a.b0), s.b1[b] = double2(c.b1, a.b1), s.b2[b] = double2(c.b2, a.b2);
    s.a1[b] = double2(c.a1, a.a1), s.a2[b] = double2(c.a2, a.a2);
  }
  return s;
}

template <typename T>
void buildKernelTime(T* kernel, T* scratch, const KernelSections<T>& s, const double* window,
                     int64_t windowSize, bool guard) {
  const RealTransforms<T>& t = transformsForWindow<T>(windowSize);
  const int64_t n = windowSize;
  std::memset(static_cast<void*>(kernel), 0, static_cast<size_t>(2 * n) * sizeof(T));
  std::memset(static_cast<void*>(scratch), 0, static_cast<size_t>(2 * n) * sizeof(T));

  const T zero(0.0), guardStep(1e-18);
  T x1[kNumBands], x2[kNumBands], y1[kNumBands], y2[kNumBands];
  for (int b = 0; b < kNumBands; ++b) x1[b] = x2[b] = y1[b] = y2[b] = zero;
  for (int64_t i = 0; i <= n / 2; ++i) {
    T v = i == 0 ? T(1.0) : zero;
    for (int b = 0; b < kNumBands; ++b) {
      T y = s.b0[b] * v + s.b1[b] * x1[b] + s.b2[b] * x2[b] - s.a1[b] * y1[b] - s.a2[b] * y2[b];
      // A subnormal y added to 1e-18 is lost beside it, so subtracting 1e-18 again leaves exactly
      // zero.
      if (guard) y = (y + guardStep) - guardStep;
      x2[b] = x1[b], x1[b] = v, y2[b] = y1[b], y1[b] = y;
      v = y;
    }
    kernel[2 * i] = v;           // h at sample i
    // Slot n − 2i is sample N/2 − i, so the product of the two transforms is the correlation
    // centred on sample N/2.
    scratch[n - 2 * i] = v;      // h reversed about N/2
  }

  t.forward(scratch);
  t.scale(scratch);
  t.forward(kernel);
  t.multiply(kernel, scratch);
  t.inverse(kernel);

  for (int64_t i = 0; i < n / 2; ++i) {
    const T v = kernel[2 * i] * T(window[i]);
    kernel[2 * i] = v;
    // The mirror of sample i is sample N − i, at slot 2(N − i); for i = 0 that is sample N, which
    // the layout keeps in slot 1.
    kernel[i == 0 ? 1 : 2 * n - 2 * i] = v;
  }
}

template <typename T>
void kernelToSpectrum(T* kernel, int64_t windowSize) {
  const RealTransforms<T>& t = transformsForWindow<T>(windowSize);
  t.forward(kernel);
  t.scale(kernel);
}

void FrameKernel::copyFrom(const FrameKernel& other) {
  const size_t used = static_cast<size_t>(partitionLayout(other.windowSize, other.blockLength).values());
  // A source whose partitions are shorter than its layout needs is taken over as an empty buffer,
  // which acts as a zero kernel.
  if (other.partitions.size() < used) {
    partitions = AlignedBuffer<double2>();
  } else {
    // Running out of memory here leaves this kernel as it was.
    partitions.reserve(used);
    std::memcpy(static_cast<void*>(partitions.data()), other.partitions.data(), used * sizeof(double2));
  }
  windowSize = other.windowSize;
  blockLength = other.blockLength;
  linear = other.linear;
  generation = other.generation;
}

template void buildKernelTime<double>(double*, double*, const KernelSections<double>&,
                                      const double*, int64_t, bool);
template void buildKernelTime<double2>(double2*, double2*, const KernelSections<double2>&,
                                       const double*, int64_t, bool);
template void kernelToSpectrum<double>(double*, int64_t);
template void kernelToSpectrum<double2>(double2*, int64_t);
