// The image buttons Power, QUIL and LinPhase: the image's top half shows
// off, its bottom half on.  A left click toggles the value between the two
// steps and tells the kit's plain listener inside a gesture.
#pragma once

#include "sdk/gui/ccontrol.h"

class CMyOnOffButton : public CControl {
 public:
  CMyOnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* image);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CMyOnOffButton(*this); }
  bool isTypeOf(const char* name) const override;
};
