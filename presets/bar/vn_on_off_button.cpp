/*
 * Toggles on a left press and tells the listener after the value has changed, so the listener
 * reads the new state.
 */
#include "presets/bar/vn_on_off_button.h"

#include <cstring>

#include "sdk/gui/strip_frame.h"

CVnOnOffButton::CVnOnOffButton(const CRect& size, CControlListener* listener, long tag,
                               CBitmap* background)
    : HoverLook<COnOffButton>(size, listener, tag, background) {}

bool CVnOnOffButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnOnOffButton") == 0) || COnOffButton::isTypeOf(name);
}

void CVnOnOffButton::draw(CDrawContext* context) {
  // The frame height is a third of the image height, truncated: a 61-pixel strip gives 20-pixel
  // frames. Without a bitmap the height is 0.
  const CCoord frameHeight =
      pBackground ? static_cast<long>(pBackground->getHeight()) / 3 : 0;
  drawStripFrame(context, pBackground, size, backOffset, frameHeight,
                 getValue() != 0.0f ? 2 : hover ? 1 : 0);
  setDirty(false);
}

CMouseEventResult CVnOnOffButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  setValue(getValue() != 0.0f ? 0.0f : 1.0f);
  invalid();
  if (listener) listener->valueChanged(this);
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
