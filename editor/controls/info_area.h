// The invisible click area over the INFO key: a click moves the plot to its
// next page.
#pragma once

#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CInfo : public CControl {
 public:
  CInfo(const CRect& size, CExtendedListener* listener);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CInfo(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CExtendedListener* editor;
};
