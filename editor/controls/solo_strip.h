// The solo strip under the band knobs: one button per band.  A click solos
// or unsolos its band; the right button, a modifier or a double-click
// anywhere on the strip clears every solo.  The strip shows parameter 79
// (set through setValue), and soloed buttons blink while any band is
// soloed.  Clicks report through the editor's extended listener.
#pragma once

#include <array>
#include <cstdint>

#include "editor/controls/blink_clock.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CSoloist : public CControl {
 public:
  static constexpr int kButtons = 8;
  // The lit look lies this far below the normal look in the image.
  static constexpr CCoord kLitRow = 21;

  // image: the normal look on top, the lit look below it.
  CSoloist(const CRect& size, CExtendedListener* listener, CBitmap* image);

  // The solo mask from parameter 79's value; the kit's value is left alone
  // and notify is ignored.
  void setValue(float value, bool notify = false) override;
  // Flips the blink phase when at least 500 ms passed since the last flip.
  void animate(uint64_t now);
  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  // Band b's button, in frame coordinates.
  CRect buttonRect(int band) const;
  int getMask() const { return mask; }
  int getBlinkPhase() const { return blinker.getPhase(); }
  CView* newCopy() const override { return new CSoloist(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CExtendedListener* editor;
  int mask = 0;
  BlinkClock blinker;
};
