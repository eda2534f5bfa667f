/*
 * Maps the knob's value onto an angle on a circle and draws a handle bitmap or a line there, and
 * turns drags, Control-clicks and wheel steps into new values. A drag opens an edit bracket in
 * onMouseDown that onMouseUp closes. Every change passes through reportValue, which redraws and
 * tells the listener only when the control is dirty.
 */
#include "sdk/gui/cknob.h"

#include <cmath>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

namespace {

// Angles count counterclockwise from the right, so 225° is lower left; subtracting up to 270° ends
// at -45°, lower right, and a value halfway gives 90°, the top.
constexpr double kStartAngle = 225.0 * M_PI / 180.0;
constexpr double kRangeAngle = 270.0 * M_PI / 180.0;
constexpr float kFineFactor = 10.0f;

}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset)
    : CControl(size, listener, tag, background) {
  setBackOffset(offset);
  setHandleBitmap(handle);
}

// The handle bitmap is shared, so the copy takes its own reference, which its destructor gives
// back.
CKnob::CKnob(const CKnob& other)
    : CControl(other),
      pHandle(other.pHandle),
      handleColor(other.handleColor),
      dragRange(other.dragRange) {
  if (pHandle) pHandle->remember();
}

CKnob::~CKnob() {
  if (pHandle) pHandle->forget();
}

bool CKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CKnob") == 0) || CControl::isTypeOf(name);
}

void CKnob::setHandleBitmap(CBitmap* handle) {
  // The same bitmap returns early, so its reference count stays as it was and the knob is not
  // marked dirty.
  if (handle == pHandle) return;
  if (handle) handle->remember();
  if (pHandle) pHandle->forget();
  pHandle = handle;
  setDirty(true);
}

CPoint CKnob::valueToPoint(float v) const {
  float range = getRange();
  // A zero range puts the handle at the start angle, and the division is never made.
  double normalized = range != 0 ? static_cast<double>((v - vmin) / range) : 0.0;
  normalized = std::clamp(normalized, 0.0, 1.0);
  double angle = kStartAngle - kRangeAngle * normalized;
  double handleSize = pHandle ? std::max(pHandle->getWidth(), pHandle->getHeight()) : 0.0;
  // The handle stays 2 pixels inside the knob. Example: a 40x40 knob with a 10x8 handle gives a
  // radius of 20 - 5 - 2 = 13.
  double radius = std::min(size.getWidth(), size.getHeight()) / 2 - handleSize / 2 - 2;
  if (radius < 1) radius = 1;
  CPoint centre = size.getCenter();
  // Screen y grows downward, so the sine is subtracted.
  return CPoint(centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle));
}

void CKnob::draw(CDrawContext* context) {
  if (pBackground) context->drawBitmap(pBackground, size, backOffset);
  CPoint point = valueToPoint(getValue());
  if (pHandle) {
    double w = pHandle->getWidth(), h = pHandle->getHeight();
    // The bitmap is centred on the point, with its top-left corner rounded to whole pixels.
    CRect dest(std::round(point.x - w / 2), std::round(point.y - h / 2), 0, 0);
    dest.setWidth(w).setHeight(h);
    context->drawBitmap(pHandle, dest);
  } else {
    CColor savedColor = context->getFrameColor();
    CCoord savedWidth = context->getLineWidth();
    CDrawMode savedMode = context->getDrawMode();
    context->setFrameColor(handleColor);
    context->setLineWidth(2);
    context->setDrawMode(kAntiAliasing);
    context->drawLine(size.getCenter(), point);
    context->setDrawMode(savedMode);
    context->setLineWidth(savedWidth);
    context->setFrameColor(savedColor);
  }
  setDirty(false);
}

void CKnob::reportValue() {
  // A clean control gets neither a redraw nor a listener call.
  if (!isDirty()) return;
  invalid();
  if (listener) listener->valueChanged(this);
}

CMouseEventResult CKnob::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  // A Control-click opens and closes its own bracket and refuses further moves, so no drag starts.
  if (buttons & kControl) {
    beginEdit();
    setValue(getDefaultValue());
    reportValue();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  // This bracket stays open until onMouseUp ends the drag.
  beginEdit();
  dragging = true;
  dragStart = where;
  dragStartValue = getValue();
  dragButtons = buttons;
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (!dragging || !(buttons & kLButton)) return kMouseEventNotHandled;
  // d is the upward plus rightward movement since the press. With dragRange 200 and a range of 1,
  // each pixel is worth 0.005, or 0.0005 with Shift.
  float d = static_cast<float>((dragStart.y - where.y) + (where.x - dragStart.x));
  auto perPixel = [this](CButtonState state) {
    return getRange() / ((state & kShift) ? dragRange * kFineFactor : dragRange);
  };
  // The start value is moved so the current value stays put. Example: d = 40 without Shift is
  // start + 0.2; pressing Shift adds 40 * 0.0045 = 0.18 to the start, and start + 0.18 + 40 *
  // 0.0005 is still start + 0.2.
  if ((buttons & kShift) != (dragButtons & kShift)) {
    // Another scale from here on: the value does not jump.
    dragStartValue += d * (perPixel(dragButtons) - perPixel(buttons));
    dragButtons = buttons;
  }
  setValue(dragStartValue + d * perPixel(dragButtons));
  bounceValue();
  reportValue();
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(const CPoint&, CButtonState) {
  // A Control-click never sets dragging, so its release sends no unmatched endEdit.
  if (!dragging) return kMouseEventNotHandled;
  dragging = false;
  endEdit();
  return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, float distance, CButtonState buttons) {
  // wheelInc is a fraction of the range per wheel unit; Shift takes a tenth of it.
  float step = distance * wheelInc * ((buttons & kShift) ? 1.0f / kFineFactor : 1.0f);
  setValue(getValue() + step * getRange());
  bounceValue();
  // The gesture bracket is sent only when the control is dirty, but the wheel event counts as
  // handled either way.
  if (isDirty()) {
    beginEdit();
    reportValue();
    endEdit();
  }
  return true;
}
