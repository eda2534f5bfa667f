// The small switch above each band's knobs that shows and sets the band's
// shape (parameters 6 to 13): an image strip of 14 frames, the seven active
// shapes and their bypassed forms.  Reports through the kit's plain
// listener; pops its shape list up as the frame's modal view.
#pragma once

#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CMySwitch : public CControl {
 public:
  // firstSize is kept and not used; frameHeight is the height of one frame
  // of the image; offset places the image inside the control.
  CMySwitch(const CRect& size, CExtendedListener* listener, long tag, long firstSize,
            long frameHeight, CBitmap* image, const CPoint& offset);

  void draw(CDrawContext* context) override;

  long getFrameHeight() const { return frameHeight; }
  const CPoint& getImageOffset() const { return imageOffset; }
  bool isListOpen() const { return listOpen; }
  CView* newCopy() const override { return new CMySwitch(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CExtendedListener* editor;
  CPoint imageOffset;
  long firstSize;
  long frameHeight;
  bool listOpen = false;
};
