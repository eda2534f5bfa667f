// The preset bar's rocker: previous program on its left half, next on its
// right half, with a hover look for each side.
#pragma once

#include "sdk/gui/cbuttons.h"

class CVnRockerSwitch : public CRockerSwitch {
 public:
  CVnRockerSwitch(const CRect& size, CControlListener* listener, long tag,
                  CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                  CRockerStyle style = kHorizontal);

  // -1 left, +1 right, 0 none.
  int getHoverSide() const { return hoverSide; }
  CView* newCopy() const override { return new CVnRockerSwitch(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  int hoverSide = 0;
};
