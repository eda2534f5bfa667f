// The analyzer display behind the response curves: 31 third-octave bars
// from 20 Hz (left) to 20 kHz (right), offset by the input drive, with
// optional peak-hold marks, fading in when the analyzer is switched on and
// out when it is switched off.  The preferences page shows the same bars in
// a small preview.  Each redraw advances the display by the time since the
// last one (advance) and then draws it (draw).
#pragma once

#include <array>
#include <cstdint>

#include "sdk/gui/ccolor.h"
#include "sdk/gui/cgeometry.h"

class CDrawContext;

// Band n is the analyzer's output band n: 0 is 20 kHz, 30 is 20 Hz.
inline constexpr int kAnalyzerBands = 31;
using AnalyzerLevels = std::array<float, kAnalyzerBands>;
using AnalyzerColors = std::array<CColor, kAnalyzerBands>;

// The bar colours of SPANColor 0, 1 and 2; 3 and any other index give the
// hue sweep from blue (20 kHz) to red-pink (20 Hz).
AnalyzerColors analyzerColorTable(long index);

// Where bar n lies: the response page's bars fill the plot's height, the
// preview's lie in the preferences page's preview area.  width is
// SPANWidth: 0 WIDE, 1 MEDIUM, 2 NARROW.
struct AnalyzerBarLayout {
  CCoord left = 0;       // the bar's horizontal extent
  CCoord right = 0;
  CCoord barBase = 0;    // where a bar of height 0 stands
  CCoord markBase = 0;   // hold marks are centred 1 or 2 pixels above it
  int64_t maxHeight = 0; // the height of 0 dB; -30 dB is 0
};
AnalyzerBarLayout analyzerBar(const CRect& control, bool preview, int band, long width);

// The pixel rows of a bar at a level: from top to base (base exclusive);
// empty when top >= base.  Levels above 0 dB keep the top and raise the
// base, so that a bar at +30 dB is gone.
struct BarSpan {
  int64_t top = 0;
  int64_t base = 0;
};
BarSpan analyzerBarSpan(const AnalyzerBarLayout& layout, float levelDb);
// The height of a hold mark's centre above the base, or 0 for no mark.
int64_t analyzerMarkHeight(const AnalyzerBarLayout& layout, float holdDb);

class PlotAnalyzer {
 public:
  PlotAnalyzer();

  // Switching on starts every level at -100 dB and counts time from now.
  void setOn(bool on, uint64_t now);
  void setOnWithoutClock(bool on);
  bool isOn() const { return on; }
  void setColor(long index);
  long colorIndex() const { return color; }
  // SPANHold: 0 OFF, 1..4 500 ms to 5000 ms, 5 INFINITE.  Restarts every
  // hold timer.
  void setHold(long index);
  long holdIndex() const { return hold; }
  int64_t holdTime() const { return holdMs; }
  // The drive from its normalized value: -12 dB at 0, +24 dB at 1.
  void setDriveValue(float value);
  void setDriveDb(float dB) { driveDb = dB; }
  float drive() const { return driveDb; }
  void setBarWidth(long width) { barWidth = width; }
  long getBarWidth() const { return barWidth; }
  // Every hold level back to -100 dB.
  void resetHolds();
  // The display has faded out.
  bool allBelow() const { return fade < 1; }

  // Where the caller fetches the analyzer's current levels (while on).
  AnalyzerLevels& levels() { return shown; }
  const AnalyzerLevels& levels() const { return shown; }
  // One redraw's worth of time: the fade, the drive offset and the holds.
  void advance(uint64_t now);
  // The bars and hold marks as advance left them.
  void draw(CDrawContext* context, const CRect& control, bool preview) const;

  int fadeLevel() const { return fade; }
  float holdLevel(int band) const { return holdLevels[static_cast<size_t>(band)]; }
  int64_t holdTimer(int band) const { return holdTimers[static_cast<size_t>(band)]; }
  // The colour table in use.
  const AnalyzerColors& colors() const;

 private:
  bool on = false;
  AnalyzerLevels shown;
  uint64_t lastTick = 0;
  std::array<AnalyzerColors, 4> tables;
  int fade = 0;
  // The fade before the last advance: the bars' outline alpha.
  int outlineFade = 0;
  long color = 2;
  float driveDb = -12.0f;
  long barWidth = 0;
  long hold = 0;
  int64_t holdMs = 0;
  std::array<int64_t, kAnalyzerBands> holdTimers{};
  AnalyzerLevels holdLevels;
};
