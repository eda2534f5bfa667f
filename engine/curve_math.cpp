#include "engine/curve_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/fft/fft.h"

float finiteCurveDb(float db) {
  if (std::isnan(db)) return kCurveFloorDb;
  return std::clamp(db, kCurveFloorDb, kCurveCeilingDb);
}

float sectionCurveDb(const BiquadCoefficients& c, double cw, double sw, double c2, double s2) {
  const double nr = c.b0 + c.b1 * cw + c.b2 * c2;
  const double ni = c.b1 * sw + c.b2 * s2;
  const double dr = 1.0 + c.a1 * cw + c.a2 * c2;
  const double di = c.a1 * sw + c.a2 * s2;
  const float ratio = static_cast<float>((nr * nr + ni * ni) / (dr * dr + di * di));
  return finiteCurveDb(20.0f * std::log10(ratio));
}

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

float autoZoomValue(const float (&band)[kNumBandSets][kNumBands][kPlotPoints],
                    const int64_t (&types)[kNumBandSets][kNumBands]) {
  auto isGainBand = [](int64_t step) { return step == kLowShelf || step == kPeaking || step == kHighShelf; };
  float m = 0.0f;
  for (int k = 0; k < kPlotPoints; ++k) {
    for (int set = 0; set < kNumBandSets; ++set) {
      float sum = 0.0f, gainSum = 0.0f;
      for (int b = 0; b < kNumBands; ++b) {
        const float c = band[set][b][k];
        sum += c;
        if (isGainBand(types[set][b])) {
          m = std::max(m, std::fabs(c));
          gainSum += c;
        }
      }
      m = std::max({m, sum, std::fabs(gainSum)});
    }
  }
  const float scaled = 1.1f * m;
  const float z = (std::log2(scaled / 6.0f) - 2.0f) / -3.0f;
  return z < 0.0f ? 0.0f : std::min(1.0f, z);
}
