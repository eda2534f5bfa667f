// A peak level read-out in LCD text: the engine's level of one internal
// channel since the last reset; a click resets both.
#pragma once

#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CMeter : public CControl, public CTextPrinter2Color {
 public:
  // channel 0 shows the first level of the engine's pair, 1 the second.
  CMeter(const CRect& size, CExtendedListener* listener, CBitmap* font, CBitmap* highlightFont,
         long channel, CBitmap* background);

  void draw(CDrawContext* context) override;

  long getChannel() const { return channel; }
  CView* newCopy() const override { return new CMeter(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  [[maybe_unused]] CExtendedListener* editor;
  long channel;
};
