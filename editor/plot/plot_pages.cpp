/*
 * Lays out the preferences page's nine rows, the preview area and two buttons, and maps a click to
 * the area it hit. It also turns each row's stored value into its text. PrefsLayout computes the
 * rectangles once from the control and plot area. prefsValueText and nextPrefsValue work row by
 * row on plain long values.
 */
#include "editor/plot/plot_pages.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr PrefsArea kRowAreas[kPrefsRows] = {kPrefsSpeed,    kPrefsMode,     kPrefsHold,
                                             kPrefsResponse, kPrefsGain,     kPrefsBarWidth,
                                             kPrefsFilters,  kPrefsZoom,     kPrefsLatency};

constexpr const char* kLabels[kPrefsRows] = {
    "Analyzer:      speed", "                mode", "                hold",
    "            response", "                gain", "           bar width",
    "             filters", "Response plot   zoom", "Latency compensation"};

constexpr const char* kSpeeds[] = {"FAST (125ms)", "MEDIUM (250ms)", "SLOW (1000ms)", "MEDIUM/FAST",
                                   "SLOW/MEDIUM"};
constexpr const char* kModes[] = {"PEAK", "AVERAGE"};
constexpr const char* kHolds[] = {"OFF", "500ms", "1000ms", "2000ms", "5000ms", "INFINITE"};
constexpr const char* kResponses[] = {"FLAT", "A-WEIGHTED", "C-WEIGHTED"};
constexpr const char* kBarWidths[] = {"WIDE", "MEDIUM", "NARROW"};
constexpr const char* kFilters[] = {"RESPONSIVE", "SELECTIVE"};
constexpr const char* kZoomModes[] = {"MANUAL", "AUTOMATIC"};
constexpr const char* kLatencyModes[] = {"NEVER (OBSOLETE)", "LP-OFF (OBSOLETE)",
                                         "ALWAYS (SAFE)"};

template <size_t N>
const char* pick(const char* const (&names)[N], long value) {
  // Any value outside the table, negative ones included, shows as "n/a" instead of reading past
  // the end.
  return value >= 0 && value < static_cast<long>(N) ? names[value] : "n/a";
}

}  // namespace

PrefsLayout::PrefsLayout(const CRect& control, const CRect& plotArea) {
  // Rows run from the control's left edge to 16 pixels left of the plot's middle. Each is 15
  // pixels tall, starting 7 above plotArea.top, so neighbouring rows share an edge.
  const CCoord right = std::trunc((plotArea.left + plotArea.right) / 2 - 16);
  for (int k = 0; k < kPrefsRows; ++k)
    rows[static_cast<size_t>(k)] =
        CRect(control.left, plotArea.top - 7 + 15 * k, right, plotArea.top + 8 + 15 * k);
  preview = CRect(control.left + 260, control.bottom - 129, control.left + 508,
                  control.bottom - 32);
  // Save As spans rows 7 and 8, inset 3 pixels top and bottom. Exit has the same size, 50 pixels
  // to the right.
  saveAs = CRect(control.left + 410, rows[7].top + 3, control.left + 457, rows[8].bottom - 3);
  exit = saveAs;
  exit.offset(50, 0);
}

PrefsArea PrefsLayout::rowArea(int row) {
  return row >= 0 && row < kPrefsRows ? kRowAreas[row] : kPrefsNone;
}

PrefsArea PrefsLayout::hit(const CPoint& where, bool latencyRow) const {
  // Tests are inclusive, so on shared edges and overlaps the first entry in this order wins.
  const struct {
    const CRect& rect;
    PrefsArea area;
  } order[] = {{rows[8], kPrefsLatency}, {rows[7], kPrefsZoom},   {preview, kPrefsPreview},
               {rows[0], kPrefsSpeed},   {rows[1], kPrefsMode},   {rows[2], kPrefsHold},
               {rows[3], kPrefsResponse}, {saveAs, kPrefsSaveAs}, {rows[4], kPrefsGain},
               {rows[5], kPrefsBarWidth}, {rows[6], kPrefsFilters}, {exit, kPrefsExit}};
  for (const auto& entry : order) {
    if (entry.area == kPrefsLatency && !latencyRow) continue;
    if (entry.rect.pointInsideInclusive(where)) return entry.area;
  }
  return kPrefsNone;
}

const char* prefsRowLabel(int row) { return row >= 0 && row < kPrefsRows ? kLabels[row] : ""; }

void prefsValueText(int row, long value, char (&text)[24]) {
  const char* name = "n/a";
  switch (row) {
    case 0: name = pick(kSpeeds, value); break;
    case 1: name = pick(kModes, value); break;
    case 2: name = pick(kHolds, value); break;
    case 3: name = pick(kResponses, value); break;
    case 4:
      std::snprintf(text, sizeof text, "%lddB", value);
      return;
    case 5: name = pick(kBarWidths, value); break;
    case 6: name = pick(kFilters, value); break;
    // Any nonzero zoom value is AUTOMATIC, so this row never shows "n/a".
    case 7: name = kZoomModes[value != 0 ? 1 : 0]; break;
    case 8: name = pick(kLatencyModes, value); break;
    default: break;
  }
  std::snprintf(text, sizeof text, "%s", name);
}

long nextPrefsValue(long value, long n) {
  // Steps through 0..n-1 and wraps. With n = 3, 2 goes to 0, and a negative or too-large value
  // restarts at 0.
  return value < 0 || value >= n - 1 ? 0 : value + 1;
}
