// A picture of eight filter shapes, one 16-pixel row each, taken from every
// other 16-pixel band of its image.  Part of the control set; no window of
// ours makes one.  It takes no input.
#pragma once

#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CFilterType : public CControl {
 public:
  static constexpr int kRows = 8;
  static constexpr CCoord kRowHeight = 16;

  // The listener and the kind are accepted and not used.
  CFilterType(const CRect& size, CExtendedListener* listener, CBitmap* image, long kind);

  void draw(CDrawContext* context) override;

  CView* newCopy() const override { return new CFilterType(*this); }
  bool isTypeOf(const char* name) const override;
};
