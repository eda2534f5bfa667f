// A film-strip knob reporting through the kit's plain listener: dragged
// like the band knobs, reset to its default by Control-click, stepped by
// the wheel.  Part of the control set; no window of ours makes one.
#pragma once

#include "editor/controls/drag_scale.h"
#include "sdk/gui/ccontrol.h"

class CMyKnob : public CControl {
 public:
  // offset is accepted and not used.
  CMyKnob(const CRect& size, CControlListener* listener, long tag, long frameCount,
          long frameHeight, CBitmap* filmStrip, const CPoint& offset);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CControl::onWheel;

  CView* newCopy() const override { return new CMyKnob(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  void report();

  long frameCount;
  long frameHeight;
  DragScale drag{500.0f, 1250.0f};
};
