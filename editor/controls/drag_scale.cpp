/*
 * Converts pointer movement into a control value. A drag starts with begin and is fed by move; the
 * wheel's fixed step sits alongside.
 */
#include "editor/controls/drag_scale.h"

void DragScale::begin(const CPoint& where, float value, CButtonState buttons, float newSpan) {
  running = true;
  start = last = where;
  startValue = value;
  span = newSpan;
  perPixel = span / pixelsFor(buttons);
  startButtons = buttons;
}

std::optional<float> DragScale::move(const CPoint& where, CButtonState buttons) {
  if (!running || where == last) return std::nullopt;
  last = where;
  // Rightward and upward pixels add: 10 right and 5 up give d = 15.
  const auto d = static_cast<float>((start.y - where.y) + (where.x - start.x));
  if (buttons != startButtons) {
    const float newPerPixel = span / pixelsFor(buttons);
    // Shifting startValue keeps startValue + d × perPixel unchanged at the switch.
    startValue += d * (perPixel - newPerPixel);
    perPixel = newPerPixel;
    startButtons = buttons;
  }
  return startValue + d * perPixel;
}

float wheelStep(float distance, CButtonState buttons) {
  return ((buttons & kShift) ? 0.001f : 0.01f) * distance;
}
