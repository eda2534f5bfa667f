// The preset bar's load and save buttons: a press of the left or the right
// button tells the listener at once, with the value 0.5 for the right
// button alone (a load in the other byte order) and 1 otherwise, and the
// value returns to 0 when the listener is done.  Hover frame under the
// pointer.
#pragma once

#include "sdk/gui/cbuttons.h"

class CSaveLoadButton : public CKickButton {
 public:
  CSaveLoadButton(const CRect& size, CControlListener* listener, long tag,
                  CCoord heightOfOneImage, CBitmap* background, const CPoint& offset);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;

  bool isHovered() const { return hover; }
  CView* newCopy() const override { return new CSaveLoadButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool hover = false;
};
