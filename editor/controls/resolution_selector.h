// The three-way resolution selector (parameter 4): an image of three states
// stacked top to bottom, step 0 on top.  Its top 18 pixels hold three
// segments side by side, one per step.
#pragma once

#include "sdk/gui/ccontrol.h"

class CResolution : public CControl {
 public:
  CResolution(const CRect& size, CControlListener* listener, CBitmap* image, long tag);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  // Step i's segment (bounds inclusive).
  CRect segment(int step) const;
  CView* newCopy() const override { return new CResolution(*this); }
  bool isTypeOf(const char* name) const override;
};
