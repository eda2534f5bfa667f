// An invisible click area beside a row of band knobs: resets that row of
// every band of the shown set(s) (tags 95 to 98, through the kit's plain
// listener).
#pragma once

#include "sdk/gui/ccontrol.h"

class CResetArea : public CControl {
 public:
  CResetArea(const CRect& size, CControlListener* listener, long tag);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CResetArea(*this); }
  bool isTypeOf(const char* name) const override;
};
