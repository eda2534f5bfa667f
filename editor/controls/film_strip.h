// A knob drawn from a film strip: frames of one height stacked top to
// bottom, the first for value 0, the last for value 1.
#pragma once

#include "sdk/gui/cgeometry.h"

class CBitmap;
class CDrawContext;

// The frame for the value (a value outside 0..1 shows the nearest end).
long filmStripFrame(float value, long frameCount);
void drawFilmStrip(CDrawContext* context, CBitmap* strip, const CRect& where, float value,
                   long frameCount, long frameHeight);
