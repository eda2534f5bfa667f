// The band knobs (frequency, gain and Q of each band) and the output knob: a
// film strip chosen by the value, dragged with the pointer, stepped with
// the wheel, reset with Control-click (gain and output), and typed into
// after a double-click.  Band knobs report through the editor's extended
// listener, which may refuse an edit and set the knob back; the output knob
// reports through the kit's plain listener.  Touching a band knob switches
// a bypassed band on; the right button on a frequency knob plays its band
// through the locate filter until the button is released.
#pragma once

#include <string>

#include "editor/controls/drag_scale.h"
#include "editor/controls/knob_entry.h"
#include "sdk/gui/ctextedit.h"

class CExtendedListener;

class CMyEditKnob : public CTextEdit {
 public:
  // The tag is the first set's parameter; offset and entryRect are accepted
  // for the layout's sake: the typed entry covers the knob itself, wider
  // where its value would not fit.
  CMyEditKnob(const CRect& size, CExtendedListener* listener, long tag, long frameCount,
              long frameHeight, CBitmap* filmStrip, const CPoint& offset, const CRect& entryRect,
              long kind);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CTextEdit::onWheel;
  // Opens the entry with the value in its unit.
  void takeFocus() override;
  // Closes the entry and sends the typed value; a cancelled entry, an
  // untouched one or a text that is not a number sends nothing.
  void looseFocus() override;

  // The shape 0..13 of the knob's band; marks the knob for redrawing.
  virtual void setFLTType(long type);
  // The channel view 1 LEFT, 2 RIGHT, 3 LINK; only stored.
  virtual void setChannel(long channel);

  long getKind() const { return kind; }
  long getFLTType() const { return bandType; }
  long getChannel() const { return channel; }
  long getFrameCount() const { return frameCount; }
  long getFrameHeight() const { return frameHeight; }
  // The band 0..7 of a band knob, -1 for the output knob.
  long getBand() const;
  CView* newCopy() const override { return new CMyEditKnob(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  bool isBandKnob() const { return kind != kKnobOutput; }
  // The edit of the value reaches the editor.
  void report();
  // Host gestures on the parameters an edit writes in the current view:
  // the first set's in LEFT and LINK, the second's in RIGHT and LINK (the
  // output knob has only its own).  The ones opened are the ones closed.
  void openGestures();
  void closeGestures();

  CExtendedListener* editor;
  long frameCount;
  long frameHeight;
  long kind;
  long bandType = 0;
  long channel = 3;
  DragScale drag{500.0f, 1250.0f};
  // This press started a locate, so its release ends it.
  bool locating = false;
  bool firstSetGesture = false;
  bool secondSetGesture = false;
  // The text the entry opened with: closing it unchanged sends nothing.
  std::string entryStart;
};
