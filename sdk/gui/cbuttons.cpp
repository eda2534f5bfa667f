/*
 * Three image buttons built on CControl. Each draws one frame of its image strip with
 * drawStripFrame and tells its listener inside a beginEdit/endEdit bracket. The kick button and
 * the rocker open the gesture at the press and close it at the release. They track the press in
 * pressed, so a release without a press is ignored. The on/off button opens and closes its gesture
 * within one click and asks for no further mouse events.
 */
#include "sdk/gui/cbuttons.h"

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/strip_frame.h"

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), heightOfOneImage(heightOfOneImage) {
  setBackOffset(offset);
}

bool CKickButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CKickButton") == 0) || CControl::isTypeOf(name);
}

void CKickButton::draw(CDrawContext* context) {
  // Frame 1 while the value is at max, otherwise frame 0.
  drawStripFrame(context, pBackground, size, backOffset, heightOfOneImage,
            getValue() >= getMax() ? 1 : 0);
  setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  pressed = true;
  beginEdit();
  setValue(getMax());
  invalid();
  if (listener) listener->valueChanged(this);
  return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (!pressed || !(buttons & kLButton)) return kMouseEventNotHandled;
  // The button shows pressed only while the pointer is on it.
  float shown = hitTest(where) ? getMax() : getMin();
  if (shown != getValue()) {
    setValue(shown);
    invalid();
  }
  return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(const CPoint&, CButtonState) {
  if (!pressed) return kMouseEventNotHandled;
  pressed = false;
  // The release always ends at min, even when the pointer has left the button. The listener hears
  // it before endEdit, so the change falls inside the gesture.
  setValue(getMin());
  invalid();
  if (listener) listener->valueChanged(this);
  endEdit();
  return kMouseEventHandled;
}

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag,
                           CBitmap* background)
    : CControl(size, listener, tag, background) {}

bool COnOffButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "COnOffButton") == 0) || CControl::isTypeOf(name);
}

void COnOffButton::draw(CDrawContext* context) {
  // Frame height is half the image height; for example, a 40-pixel-high image gives frames 20
  // high.
  CCoord half = pBackground ? static_cast<long>(pBackground->getHeight() / 2) : 0;
  drawStripFrame(context, pBackground, size, backOffset, half, getValue() >= getMax() ? 1 : 0);
  setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  // Any value at or above max goes to min; any other value goes to max.
  setValue(getValue() >= getMax() ? getMin() : getMax());
  invalid();
  beginEdit();
  if (listener) listener->valueChanged(this);
  endEdit();
  // The gesture is already closed, so no move or up events are wanted.
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, long tag,
                             CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                             CRockerStyle style)
    : CControl(size, listener, tag, background),
      heightOfOneImage(heightOfOneImage),
      style(style) {
  setBackOffset(offset);
  // The range -1..1 with rest at 0 matches draw, which maps negative, zero and positive values to
  // frames 0, 1 and 2.
  setMin(-1.0f);
  setMax(1.0f);
  setDefaultValue(0.0f);
  setValue(0.0f);
}

bool CRockerSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CRockerSwitch") == 0) || CControl::isTypeOf(name);
}

void CRockerSwitch::draw(CDrawContext* context) {
  float v = getValue();
  drawStripFrame(context, pBackground, size, backOffset, heightOfOneImage, v < 0 ? 0 : v > 0 ? 2 : 1);
  setDirty(false);
}

CMouseEventResult CRockerSwitch::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  CPoint centre = size.getCenter();
  // For example, a horizontal rocker from x 0 to 100 has its centre at 50. A press at x 30 gives
  // -1. A press exactly at the centre gives +1.
  bool first = style == kVertical ? where.y < centre.y : where.x < centre.x;
  pressed = true;
  beginEdit();
  setValue(first ? -1.0f : 1.0f);
  invalid();
  if (listener) listener->valueChanged(this);
  return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(const CPoint&, CButtonState) {
  if (!pressed) return kMouseEventNotHandled;
  pressed = false;
  // The release returns to rest and tells the listener before closing the gesture.
  setValue(0.0f);
  invalid();
  if (listener) listener->valueChanged(this);
  endEdit();
  return kMouseEventHandled;
}
