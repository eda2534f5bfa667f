#include "editor/plot/plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Curve values beyond this many dB are drawn as this many: far outside the
// area at any zoom, and small enough for the drawing's coordinates.
constexpr float kCurveLimitDb = 1000.0f;

}  // namespace

PlotGeometry::PlotGeometry(const CRect& control)
    : plotArea(control.left + 40, control.top + 16, control.right - 25, control.bottom - 1),
      axisWidth(static_cast<int64_t>(plotArea.right - plotArea.left)),
      zero(static_cast<int64_t>((plotArea.top + plotArea.bottom) / 2)) {}

float PlotGeometry::dBRange(float zoom) {
  // A zoom outside 0..1 (or not a number) shows the nearest end.
  const float z = std::isnan(zoom) ? 0.0f : std::clamp(zoom, 0.0f, 1.0f);
  return 6.0f * std::exp2((1.0f - z) * 3.0f - 1.0f);
}

int PlotGeometry::pointsShown() const {
  return static_cast<int>(std::clamp<int64_t>(axisWidth, 0, kPlotPoints));
}

float PlotGeometry::handleX(float freqValue) const {
  if (!std::isfinite(freqValue)) return 0.0f;
  return std::trunc(static_cast<float>(axisWidth) * freqValue);
}

float PlotGeometry::storedHandleY(float gainValue) const {
  const auto mid = static_cast<float>(zero);
  if (std::isnan(gainValue)) return mid;
  const float span = std::trunc(mid - static_cast<float>(plotArea.top));
  return mid + span * ((gainValue - 0.5f) * -2.0f);
}

float PlotGeometry::displayedHandleY(float storedY, float range) const {
  const auto mid = static_cast<float>(zero);
  return mid - (mid - storedY) * 24.0f / range;
}

CCoord PlotGeometry::curveY(float dB, float range, int64_t scale) const {
  const float value = std::isnan(dB) ? 0.0f : std::clamp(dB, -kCurveLimitDb, kCurveLimitDb);
  return static_cast<CCoord>(zero) -
         static_cast<CCoord>(value * static_cast<float>(scale) / range);
}

GridLines gridLines(const PlotGeometry& geometry, float range) {
  // The levels of each band of ranges, and from which range each shows.
  struct Level {
    int dB;
    float from;
    bool held;
  };
  static constexpr Level kWide[] = {{6, 0, false}, {12, 0, true}, {18, 18, true}, {24, 24, true}};
  static constexpr Level kMiddle[] = {{3, 0, false}, {6, 0, true}, {9, 9, true}};
  static constexpr Level kNarrow[] = {{1, 0, true}, {2, 0, true}, {3, 0, true}, {4, 4, true},
                                      {5, 5, true}};
  const Level* first = kNarrow;
  const Level* last = std::end(kNarrow);
  if (range >= 12) {
    first = kWide;
    last = std::end(kWide);
  } else if (range >= 6) {
    first = kMiddle;
    last = std::end(kMiddle);
  }

  const CRect& area = geometry.area();
  // The pixel height of 24 dB; each level's offset is its share of it.
  const auto p24 = static_cast<int64_t>(static_cast<float>(geometry.halfHeight()) * 24.0f / range);
  // The grid's zero line lies one pixel below the curves'.
  const int64_t zero = geometry.zeroLine() + 1;
  const auto top = static_cast<int64_t>(area.top);
  const auto bottom = static_cast<int64_t>(area.bottom);

  GridLines grid;
  for (const Level* level = first; level != last; ++level) {
    if (range < level->from) continue;
    const int64_t offset = level->dB * p24 / 24;
    for (int sign : {1, -1}) {
      GridLine& line = grid.lines[static_cast<size_t>(grid.count++)];
      line.dB = sign * level->dB;
      // The widest level lies on the area's edge: at the top that is the
      // first row inside, at the bottom it would be the row below the
      // area, so it moves up onto the last row inside.
      line.y = std::min(zero - sign * offset, bottom - 1);
      line.labelBaseline = line.y + 3;
      if (level->held)
        line.labelBaseline = sign > 0 ? std::max(line.labelBaseline, top + 8)
                                      : std::min(line.labelBaseline, bottom);
      std::snprintf(line.label, sizeof line.label, "%+d", line.dB);
    }
  }
  return grid;
}
