// A rotary knob: a background image and a handle image (or a line) that
// turns with the value from lower left (0) over the top to lower right (1).
// Dragging up or right raises the value; Shift drags ten times finer; a
// Control-click sets the default value.
#pragma once

#include "sdk/gui/ccontrol.h"
#include "sdk/gui/ccolor.h"

class CKnob : public CControl {
 public:
  CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
        CBitmap* handle, const CPoint& offset = CPoint(0, 0));
  CKnob(const CKnob& other);
  ~CKnob() override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CControl::onWheel;

  void setHandleBitmap(CBitmap* handle);
  CBitmap* getHandleBitmap() const { return pHandle; }
  void setHandleColor(const CColor& color) { handleColor = color; }
  // Pixels of combined upward and rightward movement for the whole range.
  void setDragRange(float pixels) { dragRange = pixels > 0 ? pixels : dragRange; }
  float getDragRange() const { return dragRange; }
  // The handle's centre for the value, in frame coordinates.
  CPoint valueToPoint(float value) const;

  CView* newCopy() const override { return new CKnob(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  // Reports a changed value to the listener.
  void reportValue();

  CBitmap* pHandle = nullptr;
  CColor handleColor{230, 232, 236, 255};
  float dragRange = 200.0f;
  CPoint dragStart;
  float dragStartValue = 0.0f;
  CButtonState dragButtons = 0;
  bool dragging = false;
};
