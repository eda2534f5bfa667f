// An on/off button of the preset bar's family (a three-frame strip with a
// hover look).  No window creates one.
#pragma once

#include "sdk/gui/cbuttons.h"

class CVnOnOffButton : public COnOffButton {
 public:
  CVnOnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

  bool isHovered() const { return hover; }
  CView* newCopy() const override { return new CVnOnOffButton(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool hover = false;
};
