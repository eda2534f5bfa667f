/*
 * An invisible control that only reports a left press, within a gesture, to its listener. Its tag
 * tells the listener which row to reset.
 */
#include "editor/controls/reset_area.h"

#include <cstring>

#include "editor/controls/gesture_report.h"

CResetArea::CResetArea(const CRect& size, CControlListener* listener, long tag)
    : CControl(size, listener, tag, nullptr) {}

bool CResetArea::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CResetArea") == 0) || CControl::isTypeOf(name);
}

// The window's background shows the row's name.
void CResetArea::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CResetArea::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  // The press is reported without any change to the value.
  reportInGesture(*this);
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
