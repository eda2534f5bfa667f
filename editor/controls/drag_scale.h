// How the knobs, the jog and the band header follow the pointer: the value
// moves with the combined rightward and upward movement since the press, a
// whole sweep taking a fixed number of pixels (more with Shift for finer
// steps).  Pressing or releasing a modifier mid-drag changes the scale from
// where the value stands, so it never jumps.
#pragma once

#include <optional>

#include "sdk/gui/cbuttonstate.h"
#include "sdk/gui/cgeometry.h"

class DragScale {
 public:
  // range: pixels for the whole span; fineRange: the same with Shift.
  constexpr DragScale(float range, float fineRange) : range(range), fineRange(fineRange) {}

  // Starts a drag at where from value; span is the control's maximum less
  // its minimum.
  void begin(const CPoint& where, float value, CButtonState buttons, float span);
  // The value (not yet clamped) for a move to where; nothing while no drag
  // runs or when the pointer has not moved since the last move.
  std::optional<float> move(const CPoint& where, CButtonState buttons);
  void end() { running = false; }
  bool isRunning() const { return running; }

 private:
  float pixelsFor(CButtonState buttons) const { return (buttons & kShift) ? fineRange : range; }

  float range;
  float fineRange;
  bool running = false;
  CPoint start;
  CPoint last;
  float startValue = 0.0f;
  float span = 1.0f;
  float perPixel = 0.0f;
  CButtonState startButtons = 0;
};

// The wheel's step on the knobs, the jog and the header: 0.01 of the range
// per unit of distance, 0.001 with Shift.
float wheelStep(float distance, CButtonState buttons);
