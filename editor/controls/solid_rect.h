// A rectangle filled and edged in one colour, for the controls that paint a
// plain box under what they draw (the meters' band, the shape list's box).
#pragma once

#include "sdk/gui/cdrawcontext.h"

// The context's frame and fill colours are as they were afterwards.
inline void drawSolidRect(CDrawContext* context, const CRect& rect, const CColor& colour) {
  const CColor savedFrame = context->getFrameColor();
  const CColor savedFill = context->getFillColor();
  context->setFrameColor(colour);
  context->setFillColor(colour);
  context->drawRect(rect, kDrawFilledAndStroked);
  context->setFrameColor(savedFrame);
  context->setFillColor(savedFill);
}
