// The preset bar's load and save buttons: a press of the left or the right
// button tells the listener at once, with the value 0.5 for the right
// button alone (a load in the other byte order) and 1 otherwise, and the
// value returns to 0 when the listener is done.  Hover frame under the
// pointer.
#pragma once

#include "presets/bar/hover_look.h"
#include "sdk/gui/cbuttons.h"

class CSaveLoadButton : public HoverLook<CKickButton> {
 public:
  CSaveLoadButton(const CRect& size, CControlListener* listener, long tag,
                  CCoord heightOfOneImage, CBitmap* background, const CPoint& offset);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new CSaveLoadButton(*this); }
  bool isTypeOf(const char* name) const override;
};
