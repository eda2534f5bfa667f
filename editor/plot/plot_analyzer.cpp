/*
 * Computes the analyzer's colour tables, bar rectangles and bar and mark heights as free
 * functions. PlotAnalyzer keeps the per-band levels, holds, hold timers and fade. The caller
 * writes levels through levels(). advance then applies the drive, the fade and the hold timing for
 * the time since lastTick. draw turns the result into rectangles through the free functions.
 */
#include "editor/plot/plot_analyzer.h"

#include <algorithm>
#include <cmath>

#include "editor/plot/plot_colors.h"
#include "sdk/gui/cdrawcontext.h"

namespace {

constexpr float kFloorDb = -100.0f;
// Levels the display keeps: anything beyond is drawn as the limit, and a
// level that is not a number (the analyzer's input was not) as the floor.
constexpr float kLevelLimitDb = 1000.0f;
// Read by setHold for SPANHold 1..4 only. Both 0 (off) and 5 (kHoldInfinite) get a hold time of 0,
// and advance never runs the timers for infinite hold.
constexpr int64_t kHoldTimes[] = {0, 500, 1000, 2000, 5000};
constexpr long kHoldInfinite = 5;

float displayable(float dB) {
  return std::isnan(dB) ? kFloorDb : std::clamp(dB, -kLevelLimitDb, kLevelLimitDb);
}

// One channel of the HSL conversion, the hue in turns.
double hslChannel(double hue, double m1, double m2) {
  while (hue < 0.0) hue += 1.0;
  while (hue >= 1.0) hue -= 1.0;
  // Rises from m1 to m2 over the first sixth of a turn, stays at m2 up to half a turn, falls back
  // to m1 by two thirds, then stays there. A hue of 1/12 gives m1 + (m2 - m1) / 2, which is 0.65
  // with these constants.
  if (hue < 1.0 / 6.0) return m1 + (m2 - m1) * 6.0 * hue;
  if (hue < 0.5) return m2;
  if (hue < 2.0 / 3.0) return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
  return m1;
}

uint8_t byteOf(double channel) { return static_cast<uint8_t>(255.0 * channel); }

size_t tableOf(long index) { return index >= 0 && index <= 2 ? static_cast<size_t>(index) : 3; }

}  // namespace

AnalyzerColors analyzerColorTable(long index) {
  AnalyzerColors table;
  // Hue from 223° down by 8° a band at lightness 0.65 and saturation 0.61.
  constexpr double kM2 = 0.8635;
  // m2 = l + s - l·s = 0.65 + 0.61 - 0.3965 = 0.8635, and m1 = 2l - m2 = 0.4365.
  constexpr double kM1 = 0.4365;
  double hue = 223.0 / 360.0;
  for (int n = 0; n < kAnalyzerBands; ++n) {
    const auto i = static_cast<uint8_t>(n);
    switch (tableOf(index)) {
      case 0:
        table[i] = CColor(static_cast<uint8_t>(179 - i), static_cast<uint8_t>(199 - i),
                          static_cast<uint8_t>(209 - i), 150);
        break;
      case 1:
        table[i] = CColor(static_cast<uint8_t>(49 - i), static_cast<uint8_t>(151 + i), 180, 95);
        break;
      case 2: {
        const auto grey = static_cast<uint8_t>(172 - i);
        table[i] = CColor(grey, grey, grey, 200);
        break;
      }
      default:
        table[i] = CColor(byteOf(hslChannel(hue + 1.0 / 3.0, kM1, kM2)),
                          byteOf(hslChannel(hue, kM1, kM2)),
                          byteOf(hslChannel(hue - 1.0 / 3.0, kM1, kM2)), 150);
        break;
    }
    hue -= 8.0 / 360.0;
  }
  return table;
}

AnalyzerBarLayout analyzerBar(const CRect& control, bool preview, int band, long width) {
  AnalyzerBarLayout bar;
  const CCoord l = control.left;
  if (preview) {
    // Preview bars step 8 pixels. Band 0 sits at the right, from l + 499 to l + 508, and band 30
    // from l + 259 to l + 268. MEDIUM and NARROW trim 1 or 2 pixels off each side.
    const CCoord gap = width == 1 ? 1 : width == 2 ? 2 : 0;
    const CCoord o = 240 - 8 * band;
    bar.left = l + 259 + o + gap;
    bar.right = l + 268 + o - gap;
    bar.barBase = std::trunc(control.bottom - 32);
    bar.markBase = bar.barBase;
    bar.maxHeight = 97;
    return bar;
  }
  const CCoord gap = width == 1 ? 2 : width == 2 ? 4 : 0;
  const CCoord o = 450 - 15 * band;
  // Main bars step 15 pixels, with band n from l + 484 - 15n to l + 500 - 15n. The two outermost
  // bands are cut short and trimmed only on their inner side.
  if (band == 0) {
    bar.left = l + 484 + gap;
    bar.right = l + 492;
  } else if (band == kAnalyzerBands - 1) {
    bar.left = l + 41;
    bar.right = l + 50 - gap;
  } else {
    bar.left = l + 34 + o + gap;
    bar.right = l + 50 + o - gap;
  }
  bar.barBase = std::trunc(control.bottom - 1);
  bar.markBase = control.bottom;
  bar.maxHeight = 125;
  return bar;
}

BarSpan analyzerBarSpan(const AnalyzerBarLayout& layout, float levelDb) {
  const float max = static_cast<float>(layout.maxHeight);
  // Linear in dB and truncated: -30 dB is 0 and 0 dB is maxHeight. So -12 dB at a maxHeight of 125
  // gives 18 · 125 / 30 = 75 pixels.
  auto h = static_cast<int64_t>((displayable(levelDb) + 30.0f) * max / 30.0f);
  auto base = static_cast<int64_t>(layout.barBase);
  // Above 0 dB the excess lifts the base. +6 dB at 125 gives h = 150, so the base rises 25 and the
  // bar spans barBase - 125 to barBase - 25.
  if (h > layout.maxHeight) {
    base -= h - layout.maxHeight;
    h = layout.maxHeight;
  }
  if (h <= 0) return {base, base};
  return {static_cast<int64_t>(layout.barBase) - h, base};
}

int64_t analyzerMarkHeight(const AnalyzerBarLayout& layout, float holdDb) {
  const float max = static_cast<float>(layout.maxHeight);
  const auto m = static_cast<int64_t>((displayable(holdDb) + 30.0f) * max / 30.0f);
  // Heights of 0 or 1 pixel draw no mark, and so does the -100 dB reset value.
  if (m <= 1) return 0;
  return std::min(m, layout.maxHeight);
}

PlotAnalyzer::PlotAnalyzer() {
  shown.fill(kFloorDb);
  holdLevels.fill(kFloorDb);
  for (size_t t = 0; t < tables.size(); ++t) tables[t] = analyzerColorTable(static_cast<long>(t));
}

const AnalyzerColors& PlotAnalyzer::colors() const { return tables[tableOf(color)]; }

void PlotAnalyzer::setOn(bool state, uint64_t now) {
  setOnWithoutClock(state);
  // Only switching on resets the clock, so the first advance does not count the time spent off.
  // Switching off keeps the clock, so the fade-out runs from the last redraw.
  if (state) lastTick = now;
}

void PlotAnalyzer::setOnWithoutClock(bool state) {
  on = state;
  if (state) shown.fill(kFloorDb);
}

void PlotAnalyzer::setColor(long index) { color = index; }

void PlotAnalyzer::setHold(long index) {
  hold = index;
  holdMs = index >= 1 && index <= 4 ? kHoldTimes[index] : 0;
  holdTimers.fill(0);
}

void PlotAnalyzer::setDriveValue(float value) { driveDb = 36.0f * value - 12.0f; }

void PlotAnalyzer::resetHolds() { holdLevels.fill(kFloorDb); }

void PlotAnalyzer::advance(uint64_t now) {
  outlineFade = fade;
  // Signed: a clock that went back counts as no time.
  const int64_t dt = std::max<int64_t>(0, static_cast<int64_t>(now - lastTick));
  lastTick = now;
  // Full strength 0.5 s after switching on, gone 1 s after switching off.
  const double step = static_cast<double>(dt) * 255.0;
  // Truncated to int on every redraw: 20 ms while on adds 20 · 255 / 500 = 10.2, so 10.
  fade = on ? static_cast<int>(std::min(255.0, static_cast<double>(fade) + step / 500.0))
            : static_cast<int>(std::max(0.0, static_cast<double>(fade) - step / 1000.0));

  // While on, the fresh levels get the drive in whole dB; while off, the
  // fading bars rise by 1 dB a redraw.
  const float offset = on ? std::trunc(driveDb) : 1.0f;
  for (size_t n = 0; n < shown.size(); ++n) {
    shown[n] = displayable(shown[n] + offset);
    if (hold == 0) continue;
    float& held = holdLevels[n];
    if (hold != kHoldInfinite) {
      int64_t& timer = holdTimers[n];
      timer -= dt;
      // The overshoot past zero is the falling time. A 500 ms timer hit by a 600 ms redraw drops
      // the mark 100 · 36 / 1000 = 3.6 dB. The timer then stays at 0, so later redraws count their
      // whole dt.
      if (timer < 0) {
        // Past its time the mark falls by 36 dB a second.
        const float fall = static_cast<float>(-timer) * 36.0f / 1000.0f;
        timer = 0;
        held = std::max(kFloorDb, held - fall);
      }
    }
    // Only measured levels hold: the bars rising as they fade out do not.
    if (on && shown[n] >= held) {
      holdTimers[n] = holdMs;
      held = shown[n];
    }
  }
}

void PlotAnalyzer::draw(CDrawContext* context, const CRect& control, bool preview) const {
  // Faded out: every bar and mark would be transparent.
  if (fade == 0 && outlineFade == 0) return;
  context->setFrameColor(plot_colors::withAlpha(plot_colors::kOutline,
                                                static_cast<uint8_t>(outlineFade)));
  const AnalyzerColors& colours = colors();
  for (int n = 0; n < kAnalyzerBands; ++n) {
    const auto i = static_cast<size_t>(n);
    CColor fill = colours[i];
    // Scales the table's alpha by the fade: 150 at fade 128 gives 75.
    fill.alpha = static_cast<uint8_t>(fill.alpha * fade / 255);
    context->setFillColor(fill);
    const AnalyzerBarLayout bar = analyzerBar(control, preview, n, barWidth);
    const BarSpan span = analyzerBarSpan(bar, shown[i]);
    if (span.top < span.base)
      context->drawRect(CRect(bar.left, static_cast<CCoord>(span.top), bar.right,
                              static_cast<CCoord>(span.base)),
                        kDrawFilledAndStroked);
    if (hold == 0) continue;
    if (const int64_t m = analyzerMarkHeight(bar, holdLevels[i]); m > 0)
      context->drawRect(CRect(bar.left, bar.markBase - 3 - static_cast<CCoord>(m), bar.right,
                              bar.markBase + 1 - static_cast<CCoord>(m)),
                        kDrawFilledAndStroked);
  }
}
