#include "engine/linear_phase/kernel_curves.h"

#include <cmath>
#include <cstring>

#include "dsp/fft/fft.h"
#include "engine/curve_math.h"

float powerCurveDb(double pa, double pb, float w) {
  const float p = static_cast<float>(static_cast<double>(1.0f - w) * pa + static_cast<double>(w) * pb);
  return finiteCurveDb(10.0f * std::log10(p));
}

template <typename T>
void kernelCurveSpectrum(T* scratch, const T* kernel, int64_t windowSize) {
  const size_t twoN = static_cast<size_t>(2 * windowSize);
  std::memset(static_cast<void*>(scratch), 0, kCurveTransformSize * sizeof(T));
  std::memcpy(static_cast<void*>(scratch), kernel, twoN * sizeof(T));
  // Sample N sits at position 1 of the 2N-point layout and at 2N of the
  // 65536-point one; below N the layouts agree.
  if (twoN < kCurveTransformSize) {
    scratch[twoN] = scratch[1];
    scratch[1] = T(0.0);
  }
  if constexpr (sizeof(T) == sizeof(double))
    fftr8_65536(scratch);
  else
    fftr8SSE_65536(scratch);
}

template void kernelCurveSpectrum<double>(double*, const double*, int64_t);
template void kernelCurveSpectrum<double2>(double2*, const double2*, int64_t);
