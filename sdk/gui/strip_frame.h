// Buttons draw one frame of a vertical image strip: one image per state,
// stacked top to bottom.
#pragma once

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

// Frame `index` (counted from the top, each frameHeight high) over the
// control's rectangle; nothing without an image.
inline void drawStripFrame(CDrawContext* context, CBitmap* strip, const CRect& size,
                           const CPoint& offset, CCoord frameHeight, int index) {
  if (strip) context->drawBitmap(strip, size, CPoint(offset.x, offset.y + frameHeight * index));
}
