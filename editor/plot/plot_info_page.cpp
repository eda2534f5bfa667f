// The info page: the processing latency (or, in an edition without one,
// the product's name), the version and a few lines about the plug-in.
#include <cstdio>
#include <cstring>

#include "editor/extended_listener.h"
#include "editor/latency_listener.h"
#include "editor/plot/plot.h"
#include "editor/plot/plot_colors.h"
#include "engine/edition.h"
#include "sdk/gui/cdrawcontext.h"

namespace {

constexpr const char* kCredits[] = {
    "Parametric equalizer: eight bands for each channel, L/R or M/S",
    "31-band third-octave analyzer behind the response curves",
    "Drag a handle: frequency and gain; Shift: Q; right button: locate",
    "Copyright (c) Vantor. All rights reserved.",
};
// Offsets below the area's top, one per kCredits entry by index. The loop reads this array with
// kCredits' indices, so both need the same length.
constexpr CCoord kCreditLines[] = {58, 74, 90, 112};

}  // namespace

// Clips to the whole control and draws a rule 9 pixels above the plot area, 450 pixels long. It
// then fills the LCD background from that rule to 5 pixels below the area, 16 pixels wider on each
// side.
void CPlot::drawPageBase(CDrawContext* context) {
  const CRect& area = geometry.area();
  clipTo(context, size);
  context->setDrawMode(kAliasing);
  context->setLineWidth(1);
  context->setLineStyle(kLineSolid);
  context->setFrameColor(plot_colors::kRule);
  context->drawLine(CPoint(area.left, area.top - 9), CPoint(area.left + 450, area.top - 9));
  context->setFillColor(kLcdBackground);
  context->drawRect(CRect(area.left - 16, area.top - 9, area.right + 16, area.bottom + 5),
                    kDrawFilled);
}

void CPlot::drawInfoPage(CDrawContext* context) {
  drawPageBase(context);
  const CRect& area = geometry.area();
  const CCoord first = area.top + 10;
  if (traits.latencyOnInfoPage) {
    // The latency line takes the product name's place.
    printText(context, CPoint(area.left, first), "Process latency:", false, false);
    char text[64] = "";
    // Without a latency listener the text stays empty and only the label shows.
    if (latency) latency->getLatency(text, sizeof text);
    // Right-aligns the value at 6 pixels per character, so it ends 3 pixels past the area's right
    // edge.
    const auto width = static_cast<CCoord>(6 * std::strlen(text));
    printText(context, CPoint(area.right + 3 - width, first), text, false, false);
  } else {
    printText(context, CPoint(area.left, first), traits.productName, false, true);
  }

  char version[16];
  // Major, minor and patch sit in the three low bytes of kVendorVersion, each printed as 0..255.
  std::snprintf(version, sizeof version, "%d.%d.%d", (kVendorVersion >> 16) & 0xFF,
                (kVendorVersion >> 8) & 0xFF, kVendorVersion & 0xFF);
  printText(context, CPoint(area.left, area.top + 26), "Version:", false, false);
  printText(context, CPoint(area.right - 27, area.top + 26), version, false, false);
  for (size_t i = 0; i < std::size(kCredits); ++i)
    printText(context, CPoint(area.left, area.top + kCreditLines[i]), kCredits[i], false, false);
}
