/*
 * The press marks the button pressed, picks the value and tells the listener. The release, from
 * onMouseUp or a direct call to release, sets the value back to 0 without telling anyone. The
 * pressed flag, not the value, chooses the drawn frame, so a held button keeps its pressed look
 * until released.
 */
#include "presets/bar/vn_kick_button.h"

#include <cstring>

#include "sdk/gui/strip_frame.h"

CVnKickButton::CVnKickButton(const CRect& size, CControlListener* listener, long tag,
                             CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                             bool doubleClickOnly)
    : HoverLook<CKickButton>(size, listener, tag, heightOfOneImage, background, offset),
      doubleClickOnly(doubleClickOnly) {}

bool CVnKickButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnKickButton") == 0) || CKickButton::isTypeOf(name);
}

void CVnKickButton::draw(CDrawContext* context) {
  drawStripFrame(context, pBackground, size, backOffset, heightOfOneImage,
                 pressed ? 2 : hover ? 1 : 0);
  setDirty(false);
}

CMouseEventResult CVnKickButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  // A single click on a double-click-only button leaves pressed false and tells the listener
  // nothing.
  if (doubleClickOnly && !(buttons & kDoubleClick)) return kMouseEventNotHandled;
  pressed = true;
  // Control with a double click gives 0.5. A plain button reports 1 even with control held.
  setValue(doubleClickOnly && (buttons & kControl) ? 0.5f : 1.0f);
  if (listener) listener->valueChanged(this);
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CVnKickButton::onMouseMoved(const CPoint&, CButtonState buttons) {
  // The pressed frame stays until the release, wherever the pointer goes.
  return pressed && (buttons & kLButton) ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CVnKickButton::onMouseUp(const CPoint&, CButtonState) {
  release();
  return kMouseEventHandled;
}

void CVnKickButton::release() {
  setValue(0.0f);
  pressed = false;
  invalid();
}
