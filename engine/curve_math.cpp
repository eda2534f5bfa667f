/*
 * Keeps curve values finite and derives the auto-zoom plot range from the largest magnitude over
 * every plot point and set.
 */
#include "engine/curve_math.h"

#include <algorithm>
#include <cmath>

float finiteCurveDb(float db) {
  // std::clamp would return NaN unchanged, so NaN is mapped to the floor first.
  if (std::isnan(db)) return kCurveFloorDb;
  return std::clamp(db, kCurveFloorDb, kCurveCeilingDb);
}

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
  // With 1.1·m = 24, z = 0; with 1.1·m = 3, z = 1; with m = 0, log2 gives −∞, z becomes +∞ and min
  // yields 1.
  const float z = (std::log2(scaled / 6.0f) - 2.0f) / -3.0f;
  return z < 0.0f ? 0.0f : std::min(1.0f, z);
}
