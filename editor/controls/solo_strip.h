// The solo strip under the band knobs: one button per band; soloed buttons
// blink.  The strip shows parameter 79 (set through setValue) and reports
// clicks through the editor's extended listener.
#pragma once

#include <cstdint>

#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CSoloist : public CControl {
 public:
  // image: the normal look on top, the lit look in the lower half.
  CSoloist(const CRect& size, CExtendedListener* listener, CBitmap* image);

  // The solo mask from parameter 79's value; the kit's value is left alone
  // and notify is ignored.
  void setValue(float value, bool notify = false) override;
  // Flips the blink phase when at least 500 ms passed since the last flip.
  void animate(uint64_t now);
  void draw(CDrawContext* context) override;

  int getMask() const { return mask; }
  int getBlinkPhase() const { return blinkPhase; }
  CView* newCopy() const override { return new CSoloist(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CExtendedListener* editor;
  int mask = 0;
  int blinkPhase = 0;
  uint64_t lastBlink = 0;
};
