/*
 * A press sets the value to the side pressed (-1 or +1) and tells the listener. The release sets
 * it back to 0 silently. Hover tracking keeps hoverSide on the half under the pointer, and draw
 * looks at hoverSide only while the value is at rest.
 */
#include "presets/bar/vn_rocker_switch.h"

#include <cstring>

#include "sdk/gui/strip_frame.h"

CVnRockerSwitch::CVnRockerSwitch(const CRect& size, CControlListener* listener, long tag,
                                 CCoord heightOfOneImage, CBitmap* background,
                                 const CPoint& offset, CRockerStyle style)
    : CRockerSwitch(size, listener, tag, heightOfOneImage, background, offset, style) {}

bool CVnRockerSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnRockerSwitch") == 0) || CRockerSwitch::isTypeOf(name);
}

int CVnRockerSwitch::sideOf(const CPoint& where) const {
  // A point exactly at the centre counts as right: x equal to the centre gives +1.
  return where.x < size.getCenter().x ? -1 : 1;
}

void CVnRockerSwitch::setHoverSide(int side) {
  // Repaints only when the side changes, so moves within one half cause no redraw.
  if (side == hoverSide) return;
  hoverSide = side;
  invalid();
}

void CVnRockerSwitch::draw(CDrawContext* context) {
  const float v = getValue();
  // Frames 3 and 4 show a left or right press, 1 and 2 the hovered half, and 0 no hover.
  const int index = v == -1.0f  ? 3
                    : v == 1.0f ? 4
                    : hoverSide < 0 ? 1
                    : hoverSide > 0 ? 2
                                    : 0;
  drawStripFrame(context, pBackground, size, backOffset, heightOfOneImage, index);
  setDirty(false);
}

CMouseEventResult CVnRockerSwitch::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  pressed = true;
  setValue(static_cast<float>(sideOf(where)));
  invalid();
  if (listener) listener->valueChanged(this);
  return kMouseEventHandled;
}

CMouseEventResult CVnRockerSwitch::onMouseUp(const CPoint&, CButtonState) {
  pressed = false;
  setValue(0.0f);
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CVnRockerSwitch::onMouseMoved(const CPoint& where, CButtonState buttons) {
  // While a button is held the hover side stays as it is. The move is claimed only if this rocker
  // took the press.
  if (buttons & kButtonMask) return pressed ? kMouseEventHandled : kMouseEventNotHandled;
  setHoverSide(sideOf(where));
  return kMouseEventHandled;
}

CMouseEventResult CVnRockerSwitch::onMouseEntered(const CPoint& where, CButtonState) {
  setHoverSide(sideOf(where));
  return kMouseEventHandled;
}

CMouseEventResult CVnRockerSwitch::onMouseExited(const CPoint&, CButtonState) {
  setHoverSide(0);
  return kMouseEventHandled;
}
