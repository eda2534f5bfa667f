/*
 * Reports a left or right press to the listener at once, then sets the value back to 0 before
 * returning. The listener therefore sees 0.5 or 1 while it runs, and the button rests again
 * afterwards.
 */
#include "presets/bar/save_load_button.h"

#include <cstring>

#include "sdk/gui/strip_frame.h"

CSaveLoadButton::CSaveLoadButton(const CRect& size, CControlListener* listener, long tag,
                                 CCoord heightOfOneImage, CBitmap* background,
                                 const CPoint& offset)
    : HoverLook<CKickButton>(size, listener, tag, heightOfOneImage, background, offset) {}

bool CSaveLoadButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSaveLoadButton") == 0) || CKickButton::isTypeOf(name);
}

void CSaveLoadButton::draw(CDrawContext* context) {
  drawStripFrame(context, pBackground, size, backOffset, heightOfOneImage,
                 getValue() != 0.0f ? 2 : hover ? 1 : 0);
  setDirty(false);
}

CMouseEventResult CSaveLoadButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton)) || !listener) return kMouseEventNotHandled;
  // The comparison is with the whole button state, so right plus a modifier, or both buttons,
  // reports 1.
  setValue(buttons == kRButton ? 0.5f : 1.0f);
  listener->valueChanged(this);
  setValue(0.0f);
  invalid();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
