// The preset bar's kick button: pressed look while held, hover look under
// the pointer; a double-click-only button ignores single clicks.
#pragma once

#include "sdk/gui/cbuttons.h"

class CVnKickButton : public CKickButton {
 public:
  CVnKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset, bool doubleClickOnly = false);

  bool isDoubleClickOnly() const { return doubleClickOnly; }
  bool isHovered() const { return hover; }
  bool isPressed() const { return pressed; }
  CView* newCopy() const override { return new CVnKickButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool hover = false;
  bool doubleClickOnly;
};
