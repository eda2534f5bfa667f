// A peak level read-out in LCD text: the engine's level of one internal
// channel since the last reset, in dB on a grey band, on a red band with
// the highlight font above 0 dB.  A click resets both meters and the
// analyzer's hold marks.
#pragma once

#include <string>

#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CMeter : public CControl, public CTextPrinter2Color {
 public:
  // channel 0 shows the first level of the engine's pair, 1 the second.
  CMeter(const CRect& size, CExtendedListener* listener, CBitmap* font, CBitmap* highlightFont,
         long channel, CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  // The meter's level in dB (single precision), from the editor's pair.
  float readLevel() const;
  // " -oo " at -100 dB and below, else the level with its sign and one
  // decimal.
  static std::string levelText(float dB);

  long getChannel() const { return channel; }
  CView* newCopy() const override { return new CMeter(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CExtendedListener* editor;
  long channel;
};
