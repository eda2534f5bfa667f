// The preset bar's kick button: it tells its listener when pressed (not
// when released) and shows a pressed frame while held and a hover frame
// under the pointer.  A double-click-only button ignores every other press,
// and held with the control modifier it reports 0.5 instead of 1.
#pragma once

#include "presets/bar/hover_look.h"
#include "sdk/gui/cbuttons.h"

class CVnKickButton : public HoverLook<CKickButton> {
 public:
  CVnKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset, bool doubleClickOnly = false);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;

  // Shows the button released: for a press whose release may never arrive
  // (its action ran a modal dialog or another program).
  void release();

  bool isDoubleClickOnly() const { return doubleClickOnly; }
  bool isPressed() const { return pressed; }
  CView* newCopy() const override { return new CVnKickButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool doubleClickOnly;
};
