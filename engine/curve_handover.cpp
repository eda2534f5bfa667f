/*
 * Moves the design thread's working curves through the triple buffer into a display copy whose
 * band pointers the constructor fixes once.
 */
#include "engine/curve_handover.h"

CurveHandover::CurveHandover() {
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) bandPointers_[set][b] = display_.band[set][b];
}

void CurveHandover::publish() {
  handover_.backBuffer() = working_;
  handover_.publish();
}

bool CurveHandover::refreshDisplay() {
  if (!handover_.hasNew()) return false;
  display_ = handover_.acquire();
  return true;
}
