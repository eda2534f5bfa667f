// The preset bar's load and save buttons: a left click, or a right click
// (which asks for the other byte order), tells the listener at once.
#pragma once

#include "sdk/gui/cbuttons.h"

class CSaveLoadButton : public CKickButton {
 public:
  CSaveLoadButton(const CRect& size, CControlListener* listener, long tag,
                  CCoord heightOfOneImage, CBitmap* background, const CPoint& offset);

  bool isHovered() const { return hover; }
  CView* newCopy() const override { return new CSaveLoadButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool hover = false;
};
