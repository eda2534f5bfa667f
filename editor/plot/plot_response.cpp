// The response page: the dB grid and its labels, the decade lines, the
// analyzer behind everything, the overall curves of both sets, a handle per
// band and the band in focus with its curve (or the locate display).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/extended_listener.h"
#include "editor/plot/plot.h"
#include "editor/plot/plot_colors.h"
#include "editor/plot/plot_layer.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cdrawcontext.h"

namespace {

// The decade lines (100 Hz, 1 kHz, 10 kHz) on the 453-pixel axis.
constexpr CCoord kDecades[] = {105, 256, 407};
constexpr CCoord kHandleRadius = 3.5;
constexpr CCoord kActiveRadius = 3;

}  // namespace

void CPlot::drawResponsePage(CDrawContext* context) {
  const CRect& area = geometry.area();
  // Dimmed behind the analyzer; faint with Power off.
  const float level = static_cast<float>(std::clamp<long>(dim, 0, 255)) / 255.0f;
  const auto alpha = static_cast<uint8_t>(level * (power ? 255.0f : 75.0f));

  context->setLineWidth(1);
  context->setLineStyle(kLineSolid);
  context->setDrawMode(kAliasing);
  clipTo(context, CRect(area.left - 20, area.top + 1, area.right + 20, area.bottom));
  drawGrid(context);
  context->setFrameColor(plot_colors::kDecadeLines);
  for (CCoord x : kDecades)
    context->drawLine(CPoint(area.left + x, area.bottom), CPoint(area.left + x, area.top - 1));

  clipTo(context, CRect(area.left + 1, area.top + 1, area.right - 1, area.bottom));
  drawAnalyzer(context, false);

  drawCurveLayer(context, alpha);
}

void CPlot::drawCurveLayer(CDrawContext* context, uint8_t alpha) {
  const CRect& area = geometry.area();
  const CRect clip(area.left + 1, area.top + 1, area.right - 1, area.bottom);
  const PlotLayerKey key{dBRange,    channel,  bandOn,      bandType,    handleX,
                         handleY,    activeBand, mouseMode, soloMask,    dim,
                         power,      huntingGain, huntingQ, hunting,     harmonicIndex,
                         hunting ? analyzer.fadeLevel() : 0};
  // New curves are told (curvesChanged); which ones show follows the key.
  const bool same = layerValid && curveLayer.ready() && key == layerKey;
  if (!same) {
    layerValid = false;
    CDrawContext* layer = curveLayer.begin(size);
    if (!layer) {
      // No image to keep them in: straight onto the plot.
      clipTo(context, clip);
      drawCurvesAndHandles(context, alpha);
      return;
    }
    layer->setClipRect(clip);
    drawCurvesAndHandles(layer, alpha);
    layerKey = key;
    layerValid = true;
  }
  clipTo(context, clip);
  curveLayer.paint(context, size);
}

void CPlot::drawCurvesAndHandles(CDrawContext* context, uint8_t alpha) {
  const CRect& area = geometry.area();
  context->setDrawMode(kAntiAliasing);
  context->setLineStyle(kLineSolid);
  const bool anyOn = std::find(bandOn.begin(), bandOn.end(), true) != bandOn.end();
  const size_t own = channel == kChannelRight ? 1 : 0;
  if (anyOn && mouseMode != kPlotMouseLocating) {
    if (channel != kChannelLink) {
      context->setFrameColor(plot_colors::otherCurve(alpha));
      context->setLineWidth(1);
      drawCurve(context, overall[1 - own], area.left + 1, geometry.halfHeight() + 1);
    }
    context->setFrameColor(plot_colors::ownCurve(alpha));
    context->setLineWidth(2.5);
    drawCurve(context, overall[own], area.left, geometry.halfHeight() + 2);
  }
  context->setLineWidth(1);
  drawHandles(context, alpha);
  drawActiveBand(context, alpha);
}

void CPlot::drawGrid(CDrawContext* context) {
  const CRect& area = geometry.area();
  context->setFrameColor(plot_colors::kGrid);
  const GridLines grid = gridLines(geometry, dBRange);
  for (int i = 0; i < grid.count; ++i) {
    const GridLine& line = grid.lines[static_cast<size_t>(i)];
    const auto y = static_cast<CCoord>(line.y);
    context->drawLine(CPoint(area.left + 1, y), CPoint(area.right - 2, y));
    const auto baseline = static_cast<CCoord>(line.labelBaseline);
    const CCoord left = area.left - (std::strlen(line.label) == 3 ? 19 : 13);
    printText(context, CPoint(left, baseline), line.label, false, false);
    printText(context, CPoint(area.right + 2, baseline), line.label, false, false);
  }
}

// Vertex i lies at column left + max(i, 1): the first two share a column.
// Vertices that lie within a tenth of a pixel of a straight stretch add
// nothing to the picture and are left out (each kept segment holds every
// point it passes within that distance, vertically), so flat or steady
// stretches cost one segment each.
void CPlot::drawCurve(CDrawContext* context, const float* curve, CCoord left, int64_t scale) {
  if (!curve) return;
  const int count = geometry.pointsShown();
  if (count < 2) return;
  constexpr CCoord kTolerance = 0.1;
  auto point = [&](int i) {
    return CPoint(left + std::max(i, 1), geometry.curveY(curve[i], dBRange, scale));
  };
  size_t kept = 0;
  vertices[kept++] = point(0);
  CPoint start = point(1);
  vertices[kept++] = start;
  // The slopes from start that keep every point passed within tolerance.
  CCoord low = -HUGE_VAL, high = HUGE_VAL;
  bool pending = false;
  for (int i = 2; i < count; ++i) {
    const CPoint p = point(i);
    CCoord dx = p.x - start.x;
    CCoord slope = (p.y - start.y) / dx;
    if (pending && (slope < low || slope > high)) {
      // The stretch ends at the last point that fitted it.
      start = vertices[kept - 1];
      low = -HUGE_VAL;
      high = HUGE_VAL;
      dx = p.x - start.x;
      slope = (p.y - start.y) / dx;
      pending = false;
    }
    if (pending)
      vertices[kept - 1] = p;
    else
      vertices[kept++] = p;
    pending = true;
    low = std::max(low, slope - kTolerance / dx);
    high = std::min(high, slope + kTolerance / dx);
  }
  context->drawLines(vertices.data(), static_cast<int>(kept));
}

void CPlot::drawHandles(CDrawContext* context, uint8_t alpha) {
  const CCoord left = geometry.area().left;
  context->setFrameColor(plot_colors::withAlpha(plot_colors::kOutline,
                                                static_cast<uint8_t>(dim & 0xFF)));
  for (size_t b = 0; b < bandOn.size(); ++b) {
    const auto band = static_cast<long>(b);
    if (band == activeBand || !bandOn[b]) continue;
    // A solo hides the other bands' handles.
    if (soloMask != 0 && (soloMask & (1L << b)) == 0) continue;
    context->setFillColor(plot_colors::withAlpha(plot_colors::kBands[b], alpha));
    const CCoord x = left + static_cast<CCoord>(handleX[b]);
    const CCoord y = bandHandleY(band);
    context->drawEllipse(
        CRect(x - kHandleRadius, y - kHandleRadius, x + kHandleRadius, y + kHandleRadius),
        kDrawFilledAndStroked);
  }
}

void CPlot::drawActiveBand(CDrawContext* context, uint8_t alpha) {
  if (!validBand(activeBand) || !bandOn[index(activeBand)]) return;
  const size_t b = index(activeBand);
  const CColor colour = plot_colors::withAlpha(plot_colors::kBands[b], alpha);
  const CRect& area = geometry.area();
  const bool locating = mouseMode == kPlotMouseLocating;
  context->setLineWidth(2);
  context->setFrameColor(colour);
  if (!locating) {
    float** curves = bandCurves[channel == kChannelRight ? 1 : 0];
    if (curves) drawCurve(context, curves[b], area.left, geometry.halfHeight() + 2);
  }

  const CCoord x = area.left + static_cast<CCoord>(handleX[b]);
  // While locating the handle shows the hunting gain over the plot's height.
  const CCoord y =
      locating ? static_cast<CCoord>(static_cast<float>(geometry.zeroLine()) -
                                     (2.0f * unitValue(huntingGain) - 1.0f) *
                                         static_cast<float>(geometry.halfHeight()))
               : static_cast<CCoord>(bandHandleY(activeBand));
  const CRect handle(x - kActiveRadius, y - kActiveRadius, x + kActiveRadius, y + kActiveRadius);
  if (locating) {
    drawLocate(context, handle, colour);
    return;
  }
  if (mouseMode == kPlotMouseVertical) {
    // A double arrow: this drag moves the gain only.
    context->setFrameColor(kBlackCColor);
    context->setLineWidth(1);
    const CPoint from(handle.left + 2, handle.top + 3);
    for (CCoord direction : {1.0, -1.0}) {
      const CPoint tip(from.x, from.y + 30 * direction);
      context->drawLine(from, tip);
      context->drawLine(tip, CPoint(tip.x - 2, tip.y - 5 * direction));
      context->drawLine(tip, CPoint(tip.x + 2, tip.y - 5 * direction));
    }
  }
  context->setDrawMode(kAntiAliasing);
  context->setLineWidth(2);
  context->setFrameColor(colour);
  context->drawEllipse(handle, kDrawStroked);
  CRect inner = handle;
  context->drawEllipse(inner.inset(1, 1), kDrawStroked);
}

void CPlot::drawLocate(CDrawContext* context, const CRect& handle, const CColor& colour) {
  const CRect& area = geometry.area();
  CRect circle = handle;
  circle.inset(-10, -10);
  const CPoint centre = circle.getCenter();
  context->setFrameColor(colour);
  context->setDrawMode(kAntiAliasing);
  context->setLineWidth(2);
  context->drawEllipse(circle, kDrawStroked);
  context->drawLine(CPoint(circle.left, centre.y), CPoint(circle.left + 5, centre.y));
  context->drawLine(CPoint(circle.right, centre.y), CPoint(circle.right - 5, centre.y));
  context->drawLine(CPoint(centre.x, circle.top), CPoint(centre.x, circle.top + 5));
  context->drawLine(CPoint(centre.x, circle.bottom), CPoint(centre.x, circle.bottom - 5));

  // Shade all but a window around the band, narrower as the hunting Q rises.
  const CCoord widen = 50 * (1 - static_cast<CCoord>(unitValue(huntingQ)));
  context->setFillColor(plot_colors::kLocateShade);
  context->drawRect(CRect(area.left, area.top, circle.left + 8 - widen, area.bottom), kDrawFilled);
  context->drawRect(CRect(circle.right - 7 + widen, area.top, area.right, area.bottom),
                    kDrawFilled);

  if (!hunting) return;
  // The harmonic the hunt snapped to: -1 for f/2, 0 for f, 1 for 2f ...
  char label[16];
  std::snprintf(label, sizeof label, "%d", harmonicIndex - 1);
  const auto length = static_cast<CCoord>(std::strlen(label));
  const CCoord x = centre.x - 3 * length + 1;
  const CCoord y = circle.bottom - 10;
  context->setLineWidth(1);
  context->setFrameColor(plot_colors::withAlpha(
      plot_colors::kOutline, static_cast<uint8_t>(analyzer.fadeLevel())));
  context->drawRect(CRect(x, y - 8, x + (length > 1 ? 11 : 6), y), kDrawStroked);
  printText(context, CPoint(x, y), label, false, false);
}

void CPlot::drawAnalyzer(CDrawContext* context, bool preview) {
  if (analyzer.isOn() && editor) editor->getSPAN(analyzer.levels().data());
  analyzer.advance(ticks());
  analyzer.draw(context, size, preview);
}
