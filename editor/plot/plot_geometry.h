// Where the response plot puts things: the plot area inside the control,
// the logarithmic frequency axis (20 Hz to 20 kHz over W pixel columns, one
// curve point per column), the zoomable dB axis, the handles and the dB
// grid with its labels.  Pure functions of the control rectangle and the
// values, so they can be checked without drawing.
#pragma once

#include <array>
#include <cstdint>

#include "engine/twiddles.h"
#include "sdk/gui/cgeometry.h"

// A normalized value kept in 0..1 (not a number: 0).
inline float unitValue(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

class PlotGeometry {
 public:
  explicit PlotGeometry(const CRect& control);

  // Half the plot's height in dB for the zoom value 0..1: 24 dB at 0,
  // 3 dB at 1.
  static float dBRange(float zoom);

  // The drawing rectangle: the control less 40 pixels left, 16 at the top,
  // 25 right and 1 at the bottom.
  const CRect& area() const { return plotArea; }
  // W: the axis width in pixels (the curves' points per row).
  int64_t width() const { return axisWidth; }
  // y of 0 dB.
  int64_t zeroLine() const { return zero; }
  // hh: pixels from the zero line up to the plot's top.
  int64_t halfHeight() const { return zero - static_cast<int64_t>(plotArea.top); }
  // Curve points a row can show: W, at most the points a curve has
  // (kPlotPoints, one per pixel column of the 453-pixel axis).
  int pointsShown() const;

  // Handle x of a normalized frequency, relative to the area's left edge.
  float handleX(float freqValue) const;
  // Handle y of a normalized gain on the fixed ±24 dB scale (absolute):
  // 1 is the area's top, 0 the bottom, whatever the zoom.
  float storedHandleY(float gainValue) const;
  // Where a stored handle y is shown at the dB range.
  float displayedHandleY(float storedY, float range) const;
  // y of a curve value in dB at the dB range, to a fraction of a pixel
  // (the antialiased curves run smoothly between pixel rows); scale is
  // hh + 2 for the set on view and the focused band, hh + 1 for the other
  // set.  A value that is not a number sits on the zero line, and values
  // beyond ±1000 dB are drawn at ±1000 dB, far outside the area.
  CCoord curveY(float dB, float range, int64_t scale) const;

 private:
  CRect plotArea;
  int64_t axisWidth;
  int64_t zero;
};

// One horizontal grid line with its label (LCD text).
struct GridLine {
  int dB = 0;              // +L above the zero line, -L below
  int64_t y = 0;           // the line's pixel row
  int64_t labelBaseline = 0;
  char label[8] = "";      // "+6", "-12" and so on
};

// The grid of a dB range, in drawing order (+L, then -L, level by level):
// up to five levels, none at 0 dB.
struct GridLines {
  std::array<GridLine, 10> lines{};
  int count = 0;
};
GridLines gridLines(const PlotGeometry& geometry, float range);
