/*
 * A two-state image button. draw shows the upper or lower half of its image according to the
 * value's step, and a left press flips the step and reports it within a gesture.
 */
#include "editor/controls/on_off_button.h"

#include <cstring>

#include "editor/controls/gesture_report.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

CMyOnOffButton::CMyOnOffButton(const CRect& size, CControlListener* listener, long tag,
                               CBitmap* image)
    : CControl(size, listener, tag, image) {}

bool CMyOnOffButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMyOnOffButton") == 0) || CControl::isTypeOf(name);
}

void CMyOnOffButton::draw(CDrawContext* context) {
  if (pBackground) {
    // Half the image height is truncated to whole pixels: a 40-pixel-high image switches between
    // source offsets 0 and 20.
    const CCoord half = static_cast<CCoord>(static_cast<long>(pBackground->getHeight() * 0.5));
    const bool on = paramContToLong(getValue(), 2) != 0;
    context->drawBitmap(pBackground, size, CPoint(0, on ? half : 0));
  }
  setDirty(false);
}

CMouseEventResult CMyOnOffButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  setValue(paramLongToCont(paramContToLong(getValue(), 2) == 0 ? 1 : 0, 2));
  reportInGesture(*this);
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
