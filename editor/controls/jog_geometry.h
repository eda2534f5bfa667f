// Where things lie on the jog: the areas a press can hit, measured from the
// jog's centre 65 pixels right of and 59 below its top-left corner, and the
// arc the zoom indicator moves along.
#pragma once

#include "sdk/gui/cgeometry.h"

enum class JogArea { kNone, kCentre, kLeft, kRight, kAnalyzer, kMatrix, kLink };

// The centre of a jog whose rectangle is jogRect.
CPoint jogCentre(const CRect& jogRect);
// The area under the point (frame coordinates) of a jog centred at centre:
// the centre disk (radius 40), or one of the five sectors of the ring
// (radius 46 to 61), told apart by the point's quadrant and the ratio of
// its vertical to its horizontal distance in whole pixels.
JogArea jogAreaAt(const CPoint& centre, const CPoint& where);

// The zoom indicator: 101 steps; step i's image (27 × 27 pixels) has its
// top-left corner this far from the jog's top-left corner.
inline constexpr int kJogIndicatorSteps = 101;
inline constexpr int kJogIndicatorSize = 27;
CPoint jogIndicatorOffset(int step);
