// The arithmetic of the response curves shared by every edition, on plain
// values: the range a curve value keeps and the auto-zoom.
#pragma once

#include <cstdint>

#include "engine/parameter_index.h"
#include "engine/twiddles.h"

// Curve values never go below this (a zero numerator, a silent bin) and
// never turn into NaN, so the plot and the auto-zoom always see numbers.
inline constexpr float kCurveFloorDb = -300.0f;
inline constexpr float kCurveCeilingDb = 300.0f;
float finiteCurveDb(float db);

// The plot range parameter (70) that frames the curves: from m, the largest
// of the gain bands' |values|, the signed set sums and |sums of gain bands|,
// z = (log2(1.1·m/6) − 2)/(−3) limited to 0 … 1 (1 when m is 0).
float autoZoomValue(const float (&band)[kNumBandSets][kNumBands][kPlotPoints],
                    const int64_t (&typeSteps)[kNumBandSets][kNumBands]);
