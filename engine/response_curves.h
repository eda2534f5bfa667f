// The engine's response curves in dB at the 453 plot points: one per band
// and band set, and one overall curve per set.
#pragma once

#include "engine/parameter_index.h"
#include "engine/twiddles.h"

struct ResponseCurves {
  float overall[kNumBandSets][kPlotPoints]{};
  float band[kNumBandSets][kNumBands][kPlotPoints]{};
};
