// The response curves on their way from the design thread to the editor's
// plot.  The design thread keeps a set of its own, which each pass updates
// where the designs changed and then hands over whole.  The plot reads a
// display copy in place, through pointers that stay valid for the engine's
// life; only the UI thread writes that copy, from the newest set handed
// over, before the plot draws.  Neither side waits for the other, and a
// redraw never mixes the curves of two passes.
#pragma once

#include "engine/response_curves.h"
#include "platform/triple_buffer.h"

class CurveHandover {
 public:
  CurveHandover();
  CurveHandover(const CurveHandover&) = delete;
  CurveHandover& operator=(const CurveHandover&) = delete;

  // --- design thread -----------------------------------------------------------
  ResponseCurves& working() { return working_; }
  const ResponseCurves& working() const { return working_; }
  // Hands the working set over as it stands.
  void publish();

  // --- UI thread (one at a time) ------------------------------------------------
  // The display copy from the newest set handed over; answers whether one
  // arrived since the last refresh.
  bool refreshDisplay();
  float* displayOverall(int set) { return display_.overall[set]; }
  // The set's eight band curves of the display copy.
  float** displayBands(int set) { return bandPointers_[set]; }

 private:
  ResponseCurves working_;
  TripleBuffer<ResponseCurves> handover_;
  ResponseCurves display_;
  float* bandPointers_[kNumBandSets][kNumBands];
};
