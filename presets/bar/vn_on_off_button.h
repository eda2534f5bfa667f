// An on/off button in the preset bar's style: a left click toggles the
// value between 0 and 1 and tells the listener; its image is a strip of
// three frames: off, off under the pointer, on.
#pragma once

#include "sdk/gui/cbuttons.h"

class CVnOnOffButton : public COnOffButton {
 public:
  CVnOnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;

  bool isHovered() const { return hover; }
  CView* newCopy() const override { return new CVnOnOffButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool hover = false;
};
