// The engine's response curves in dB at the 453 plot points: one per band
// and band set, and one overall curve per set.  The plot reads them in
// place for the engine's whole life.
#pragma once

#include "engine/parameter_index.h"
#include "engine/twiddles.h"

struct ResponseCurves {
  ResponseCurves() {
    for (int set = 0; set < kNumBandSets; ++set)
      for (int b = 0; b < kNumBands; ++b) bandPointers[set][b] = band[set][b];
  }
  ResponseCurves(const ResponseCurves&) = delete;
  ResponseCurves& operator=(const ResponseCurves&) = delete;

  float overall[kNumBandSets][kPlotPoints]{};
  float band[kNumBandSets][kNumBands][kPlotPoints]{};
  // What the plot is handed: per set, the eight band curves.
  float* bandPointers[kNumBandSets][kNumBands];
};
