/*
 * Picks the film-strip frame for a normalized value and draws it.
 */
#include "editor/controls/film_strip.h"

#include "editor/controls/band_texts.h"
#include "sdk/gui/cdrawcontext.h"

long filmStripFrame(float value, long frameCount) {
  if (frameCount <= 0) return 0;
  // Rounds to the nearest frame. With 61 frames, value 0.51 gives 30.6 + 0.5, which is frame 31.
  return static_cast<long>(static_cast<float>(frameCount - 1) * clampUnit(value) + 0.5f);
}

void drawFilmStrip(CDrawContext* context, CBitmap* strip, const CRect& where, float value,
                   long frameCount, long frameHeight) {
  if (!strip || frameCount <= 0) return;
  const long frame = filmStripFrame(value, frameCount);
  // The source offset is that frame's top in the strip.
  context->drawBitmap(strip, where, CPoint(0, static_cast<CCoord>(frame * frameHeight)));
}
