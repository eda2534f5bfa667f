/*
 * Keeps a control's value in an atomic float so the setters can run off the drawing thread, and
 * treats the control as dirty while that value differs from oldValue, the value last drawn.
 * setDirty(false) records the drawn value. setDirty(true) stores kNoOldValue, so any real value
 * looks changed. beginEdit and endEdit count nested gestures and pass the tag to the frame.
 */
#include "sdk/gui/ccontrol.h"

#include "sdk/gui/cframe.h"

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag) {
  if (background) setBackground(background);
  setDirty(true);
}

// Atomics can't be copy-constructed, so each one is loaded and its current value seeds the new
// control.
CControl::CControl(const CControl& other)
    : CView(other),
      listener(other.listener),
      tag(other.tag),
      value(other.value.load()),
      oldValue(other.oldValue.load()),
      vmin(other.vmin),
      vmax(other.vmax),
      defaultValue(other.defaultValue),
      wheelInc(other.wheelInc) {}

bool CControl::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CControl") == 0) || CView::isTypeOf(name);
}

void CControl::setValue(float newValue, bool notify) {
  value.store(newValue, std::memory_order_relaxed);
  if (notify && listener) listener->valueChanged(this);
}

void CControl::bounceValue() {
  float v = value.load(std::memory_order_relaxed);
  if (v > vmax)
    value.store(vmax, std::memory_order_relaxed);
  else if (v < vmin)
    value.store(vmin, std::memory_order_relaxed);
}

bool CControl::isDirty() const {
  return CView::isDirty() ||
         value.load(std::memory_order_relaxed) != oldValue.load(std::memory_order_relaxed);
}

void CControl::setDirty(bool state) {
  CView::setDirty(state);
  oldValue.store(state ? kNoOldValue : value.load(std::memory_order_relaxed),
                 std::memory_order_relaxed);
}

void CControl::beginEdit() {
  ++editing;
  if (CFrame* frame = getFrame()) frame->beginEdit(tag);
}

void CControl::endEdit() {
  if (editing > 0) --editing;
  if (CFrame* frame = getFrame()) frame->endEdit(tag);
}
