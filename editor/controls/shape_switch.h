// The small switch above each band's knobs that shows and sets the band's
// shape (parameters 6 to 13) from an image strip of 14 frames: the seven
// active shapes, then their bypassed forms.  A click on its left edge
// switches the band between active and bypassed; a click elsewhere pops up
// the list of the seven shapes as the frame's modal view, the current one
// over the switch, and the next click picks one or, outside the list,
// closes it.  Reports through the kit's plain listener.
#pragma once

#include <array>

#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CMySwitch : public CControl {
 public:
  static constexpr int kShapes = 7;

  // firstSize is kept and not used; frameHeight is the height of one frame
  // of the image; offset places the image inside the control.
  CMySwitch(const CRect& size, CExtendedListener* listener, long tag, long firstSize,
            long frameHeight, CBitmap* image, const CPoint& offset);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CControl::onWheel;

  // The list's rows (shape k in row k) and the box around them, placed so
  // that the row of the shape shown when the list opened lies over the
  // switch's image.
  std::array<CRect, kShapes> listRows() const;
  CRect listBox() const;

  long getFrameHeight() const { return frameHeight; }
  const CPoint& getImageOffset() const { return imageOffset; }
  bool isListOpen() const { return listOpen; }
  // The shape step 0..13 the value stands for.
  int getStep() const;
  CView* newCopy() const override { return new CMySwitch(*this); }
  bool isTypeOf(const char* name) const override;
  // The channel view 1 LEFT, 2 RIGHT, 3 LINK: which sets a change writes,
  // each inside a gesture of its own.
  void setChannel(long ch) { channel = ch; }

 private:
  void openList();
  // Closes the list; a press on a row picks its shape.
  void closeList(const CPoint& where);
  // The new value reaches the editor inside a gesture.
  void report();
  void drawList(CDrawContext* context);

  CExtendedListener* editor;
  CPoint imageOffset;
  long firstSize;
  long frameHeight;
  bool listOpen = false;
  int openingStep = 0;
  long channel = 3;
};
