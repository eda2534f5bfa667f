// The three-way resolution selector (parameter 4): an image of three states
// stacked top to bottom, step 0 on top.
#pragma once

#include "sdk/gui/ccontrol.h"

class CResolution : public CControl {
 public:
  CResolution(const CRect& size, CControlListener* listener, CBitmap* image, long tag);

  void draw(CDrawContext* context) override;

  CView* newCopy() const override { return new CResolution(*this); }
  bool isTypeOf(const char* name) const override;
};
