// The band knobs (frequency, gain and Q of each band) and the output knob:
// a film strip chosen by the value.  Band knobs report their edits through
// the editor's extended listener; the output knob through the kit's plain
// listener.
#pragma once

#include "sdk/gui/ctextedit.h"

class CExtendedListener;

enum KnobKind : long { kKnobFreq = 1, kKnobGain = 2, kKnobQ = 3, kKnobOutput = 4 };

class CMyEditKnob : public CTextEdit {
 public:
  // offset and entryRect are accepted for the layout's sake; the typed
  // entry covers the knob itself.
  CMyEditKnob(const CRect& size, CExtendedListener* listener, long tag, long frameCount,
              long frameHeight, CBitmap* filmStrip, const CPoint& offset, const CRect& entryRect,
              long kind);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  // The shape 0..13 of the knob's band; marks the knob for redrawing.
  virtual void setFLTType(long type);
  // The channel view 1 LEFT, 2 RIGHT, 3 LINK.
  virtual void setChannel(long channel);

  long getKind() const { return kind; }
  long getFLTType() const { return bandType; }
  long getChannel() const { return channel; }
  long getFrameCount() const { return frameCount; }
  long getFrameHeight() const { return frameHeight; }
  // The band 0..7 of a band knob.
  long getBand() const;
  bool isTypeOf(const char* name) const override;

 private:
  [[maybe_unused]] CExtendedListener* editor;
  long frameCount;
  long frameHeight;
  long kind;
  long bandType = 0;
  long channel = 3;
};
