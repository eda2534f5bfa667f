// The plot's two other pages: the info page (product, latency, version)
// and the preferences page, whose rows cycle the analyzer's settings, the
// zoom mode and the latency compensation, with a drive row to drag, SAVE AS,
// EXIT and a small preview of the analyzer.  Here: the page's hit areas and
// the texts its rows show.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/gui/cgeometry.h"

// What the pointer is over on the preferences page, in the order the page
// tests its areas.
enum PrefsArea : int {
  kPrefsNone = -1,
  kPrefsLatency = 0,  // row 8
  kPrefsZoom,         // row 7
  kPrefsPreview,
  kPrefsSpeed,        // row 0
  kPrefsMode,         // row 1
  kPrefsHold,         // row 2
  kPrefsResponse,     // row 3
  kPrefsSaveAs,
  kPrefsGain,         // row 4
  kPrefsBarWidth,     // row 5
  kPrefsFilters,      // row 6
  kPrefsExit,
};

inline constexpr int kPrefsRows = 9;

// The page's hit areas, laid out from the control and the plot area: nine
// rows 15 pixels apart down the left half, the preview on the right, and
// the two buttons below it.
struct PrefsLayout {
  PrefsLayout(const CRect& control, const CRect& plotArea);

  // Row k (0 speed .. 8 latency) and the area it answers to.
  static PrefsArea rowArea(int row);

  // The first area holding the point (edges included), or kPrefsNone.  The
  // latency row counts only where the edition has one.
  PrefsArea hit(const CPoint& where, bool latencyRow) const;

  std::array<CRect, kPrefsRows> rows;
  CRect preview;
  CRect saveAs;
  CRect exit;
};

// A row's label: 20 characters, shown as they stand.
const char* prefsRowLabel(int row);
// The text of a row's value; "n/a" for a value outside the row's list.  The
// gain row (4) shows the whole dB of value.
void prefsValueText(int row, long value, char (&text)[24]);

// A page value one step on: after the last of its n values comes the
// first, and so does anything outside them.
long nextPrefsValue(long value, long n);
