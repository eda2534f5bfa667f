// An on/off button in the preset bar's style: a left click toggles the
// value between 0 and 1 and tells the listener; its image is a strip of
// three frames: off, off under the pointer, on.
#pragma once

#include "presets/bar/hover_look.h"
#include "sdk/gui/cbuttons.h"

class CVnOnOffButton : public HoverLook<COnOffButton> {
 public:
  CVnOnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CVnOnOffButton(*this); }
  bool isTypeOf(const char* name) const override;
};
