// Image buttons: each image is a strip of states stacked top to bottom.
#pragma once

#include "sdk/gui/ccontrol.h"

// Shows state 1 while pressed; tells the listener at the press (value max)
// and at the release (value min).
class CKickButton : public CControl {
 public:
  CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CCoord getHeightOfOneImage() const { return heightOfOneImage; }

  CView* newCopy() const override { return new CKickButton(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  CCoord heightOfOneImage;
  bool pressed = false;
};

// Toggles between min and max on a left click; the image's top half shows
// off, its bottom half on.
class COnOffButton : public CControl {
 public:
  COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new COnOffButton(*this); }
  bool isTypeOf(const char* name) const override;
};

enum CRockerStyle { kHorizontal = 1, kVertical = 2 };

// A three-way rocker: value -1 while its first half is held, +1 for the
// second half, 0 at rest; states 0, 1 and 2 of the image show -1, 0, +1.
class CRockerSwitch : public CControl {
 public:
  CRockerSwitch(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0),
                CRockerStyle style = kHorizontal);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CRockerStyle getStyle() const { return style; }

  CView* newCopy() const override { return new CRockerSwitch(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  CCoord heightOfOneImage;
  CRockerStyle style;
  bool pressed = false;
};
