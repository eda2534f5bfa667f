/*
 * A film-strip knob: draw picks the frame for the current value, and mouse and wheel input change
 * the value and pass it to the plain listener. A left press starts a DragScale run and opens an
 * edit, each move feeds that run and reports the new value, and the release ends both. beginEdit
 * and endEdit therefore pair up across the three mouse handlers. Control-click and wheel steps
 * each open, report and close in one call.
 */
#include "editor/controls/my_knob.h"

#include <cstring>

#include "editor/controls/film_strip.h"

CMyKnob::CMyKnob(const CRect& size, CControlListener* listener, long tag, long frameCount,
                 long frameHeight, CBitmap* filmStrip, const CPoint& /*offset*/)
    : CControl(size, listener, tag, filmStrip), frameCount(frameCount), frameHeight(frameHeight) {}

bool CMyKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMyKnob") == 0) || CControl::isTypeOf(name);
}

void CMyKnob::draw(CDrawContext* context) {
  drawFilmStrip(context, pBackground, size, getValue(), frameCount, frameHeight);
  setDirty(false);
}

void CMyKnob::report() {
  if (listener) listener->valueChanged(this);
}

CMouseEventResult CMyKnob::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  if (buttons & kControl) {
    beginEdit();
    setValue(getDefaultValue());
    invalid();
    report();
    endEdit();
    // The value is already set and reported, so no drag follows this press.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  drag.begin(where, getValue(), buttons, getRange());
  beginEdit();
  return kMouseEventHandled;
}

CMouseEventResult CMyKnob::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton) || !drag.isRunning()) return kMouseEventNotHandled;
  // When move yields no value, nothing is set or reported for this move.
  if (const std::optional<float> next = drag.move(where, buttons)) {
    setValue(*next);
    bounceValue();
    invalid();
    report();
  }
  return kMouseEventHandled;
}

CMouseEventResult CMyKnob::onMouseUp(const CPoint&, CButtonState) {
  if (!drag.isRunning()) return kMouseEventNotHandled;
  drag.end();
  endEdit();
  return kMouseEventHandled;
}

bool CMyKnob::onWheel(const CPoint&, float distance, CButtonState buttons) {
  setValue(getValue() + wheelStep(distance, buttons) * getRange());
  bounceValue();
  // A gesture opens only when setValue and bounceValue left the control dirty, so a wheel step
  // pushing against the end of the range reports nothing.
  if (isDirty()) {
    invalid();
    beginEdit();
    report();
    endEdit();
  }
  return true;
}
