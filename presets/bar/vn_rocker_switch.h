// The preset bar's rocker: a press on its left half reports -1 (previous
// program), on its right half +1 (next), and the release shows it at rest
// without telling anyone.  The half under the pointer shows a hover frame.
// Its image is a strip of five frames: rest, hover left, hover right,
// pressed left, pressed right.
#pragma once

#include "sdk/gui/cbuttons.h"

class CVnRockerSwitch : public CRockerSwitch {
 public:
  CVnRockerSwitch(const CRect& size, CControlListener* listener, long tag,
                  CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                  CRockerStyle style = kHorizontal);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CVnRockerSwitch(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  // -1 for a point left of the centre, else +1.
  int sideOf(const CPoint& where) const;
  void setHoverSide(int side);

  int hoverSide = 0;  // -1 left, +1 right, 0 none
};
