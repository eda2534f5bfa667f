// The plot's geometry, the preferences page's hit areas and texts, and the
// analyzer's colours and bar shapes, as pure functions of their inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/plot/plot_analyzer.h"
#include "editor/plot/plot_geometry.h"
#include "editor/plot/plot_pages.h"

namespace {

// Checks the plot's geometry, the preferences page's layout and texts, and the analyzer's colours
// and bar shapes against fixed numbers, all derived from one plot rectangle. PlotGeometry turns
// that rectangle into a drawing area. It then maps normalized frequency and gain, and dB values at
// a given range, onto pixels. gridLines, PrefsLayout and analyzerBar build on the same rectangle
// or its area, so each expectation is a pure function of its arguments.
const CRect kPlot(30, 20, 548, 163);

// The area is inset to (70, 36)–(523, 162), which is 453 wide and 126 high. The zero line sits at
// (36 + 162) / 2 = 99, with 63 pixels on either side, and one point is shown per pixel column.
TEST(PlotGeometry, AreaZeroLineAndHalfHeightOfTheEditorsPlot) {
  const PlotGeometry g(kPlot);
  EXPECT_EQ(g.area(), CRect(70, 36, 523, 162));
  EXPECT_EQ(g.width(), 453);
  EXPECT_EQ(g.zeroLine(), 99);
  EXPECT_EQ(g.halfHeight(), 63);
  EXPECT_EQ(g.pointsShown(), 453);
}

// The expected ranges follow 24 · 8^(−zoom): 24 dB at zoom 0, 3 dB at zoom 1, and √(24 · 3) ≈
// 8.485 at 0.5. Zooms outside 0..1 act as the nearer end, and NaN gives the widest range.
TEST(PlotGeometry, DbRangePerZoom) {
  const struct {
    float zoom, range;
  } cases[] = {{0.0f, 24.0f}, {0.25f, 14.27f}, {0.5f, 8.485f}, {0.75f, 5.045f}, {1.0f, 3.0f},
               {-1.0f, 24.0f}, {2.0f, 3.0f}, {NAN, 24.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(PlotGeometry::dBRange(c.zoom), c.range, 0.005) << "zoom " << c.zoom;
}

TEST(PlotGeometry, HandleXPerFrequency) {
  // x = W·log10(f/20)/3, truncated: the decade lines' fixed offsets.
  const PlotGeometry g(kPlot);
  const struct {
    double hz;
    float x;
  } cases[] = {{20, 0}, {100, 105}, {1000, 256}, {10000, 407}, {20000, 453}, {440, 202}};
  for (const auto& c : cases) {
    // For 1 kHz, log10(50) / 3 ≈ 0.566, and 0.566 · 453 ≈ 256.5, which truncates to 256. 20 Hz and
    // 20 kHz land on the area's two edges, 0 and 453.
    const auto v = static_cast<float>(std::log10(c.hz / 20.0) / 3.0);
    EXPECT_EQ(g.handleX(v), c.x) << c.hz << " Hz";
  }
  EXPECT_EQ(g.handleX(NAN), 0.0f);
}

// Stored y is 162 − gain · 126 whatever the zoom, so 0.75 gives 67.5. Shown y stretches the
// distance from the zero line by 24 / range, so 67.5 at 12 dB becomes 99 − 31.5 · 2 = 36. Nothing
// is clamped: at 3 dB the top handle lands 504 pixels above the zero line.
TEST(PlotGeometry, HandleYStoredOnTheFixedScaleAndShownAtTheZoom) {
  const PlotGeometry g(kPlot);
  const struct {
    float gain, stored;
    float range, shown;
  } cases[] = {
      {1.0f, 36.0f, 24.0f, 36.0f},     // +24 dB: the top
      {0.0f, 162.0f, 24.0f, 162.0f},   // -24 dB: the bottom
      {0.5f, 99.0f, 3.0f, 99.0f},      // 0 dB stays on the zero line
      {0.75f, 67.5f, 12.0f, 36.0f},    // +12 dB fills a 12 dB range
      {1.0f, 36.0f, 3.0f, 99.0f - 504.0f},  // far above a 3 dB range
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(g.storedHandleY(c.gain), c.stored) << c.gain;
    EXPECT_FLOAT_EQ(g.displayedHandleY(c.stored, c.range), c.shown) << c.gain;
  }
}

// The expected y is 99 − dB · scale / range, so +12 dB at 24 dB with scale 65 is 99 − 32.5.
// Infinite and huge values act as ±1000 dB (1000 · 65 / 3 ≈ 21666.67), and NaN lands on the zero
// line.
TEST(PlotGeometry, CurveYScalesTheValueAndClampsWhatIsNotFinite) {
  const PlotGeometry g(kPlot);
  const struct {
    float dB, range;
    int64_t scale;
    double y;
  } cases[] = {
      {12, 24, 65, 99 - 32.5},  {-12, 24, 64, 99 + 32},         {3, 3, 65, 99 - 65},
      {0.2f, 24, 65, 98.4583},  {NAN, 24, 65, 99},              {INFINITY, 3, 65, 99 - 21666.67},
      {-INFINITY, 3, 65, 99 + 21666.67},                        {1e30f, 24, 65, 99 - 2708.333},
  };
  for (const auto& c : cases) EXPECT_NEAR(g.curveY(c.dB, c.range, c.scale), c.y, 0.01) << c.dB;
}

// Renders each of the first count lines as "label yN bN" (label, line y, label baseline), so a
// whole set compares as one vector.
std::vector<std::string> describe(const GridLines& grid) {
  std::vector<std::string> out;
  for (int i = 0; i < grid.count; ++i) {
    const GridLine& l = grid.lines[static_cast<size_t>(i)];
    out.push_back(std::string(l.label) + " y" + std::to_string(l.y) + " b" +
                  std::to_string(l.labelBaseline));
  }
  return out;
}

// Lines come in ± pairs, from the smallest step outward. The step is 6 dB at 24 and 12, 3 dB near
// 9, and 1 dB at 3 and 4.5. A pair at the range itself appears only when the range is a whole
// number of steps, as at 9 but not at 8.485. Inner labels sit 3 below their line; the top label's
// baseline is 44 and the bottom one's is 162.
TEST(PlotGeometry, GridLinesAndLabelsPerRange) {
  const PlotGeometry g(kPlot);
  using Lines = std::vector<std::string>;
  // 24 dB: ±24 lies on the area's edges; its labels are pulled inside.
  EXPECT_EQ(describe(gridLines(g, 24.0f)),
            (Lines{"+6 y85 b88", "-6 y115 b118", "+12 y69 b72", "-12 y131 b134", "+18 y53 b56",
                   "-18 y147 b150", "+24 y37 b44", "-24 y161 b162"}));
  EXPECT_EQ(describe(gridLines(g, 12.0f)),
            (Lines{"+6 y69 b72", "-6 y131 b134", "+12 y37 b44", "-12 y161 b162"}));
  EXPECT_EQ(describe(gridLines(g, 8.485f)),
            (Lines{"+3 y78 b81", "-3 y122 b125", "+6 y56 b59", "-6 y144 b147"}));
  EXPECT_EQ(describe(gridLines(g, 9.0f)),
            (Lines{"+3 y79 b82", "-3 y121 b124", "+6 y58 b61", "-6 y142 b145", "+9 y37 b44",
                   "-9 y161 b162"}));
  EXPECT_EQ(describe(gridLines(g, 3.0f)),
            (Lines{"+1 y79 b82", "-1 y121 b124", "+2 y58 b61", "-2 y142 b145", "+3 y37 b44",
                   "-3 y161 b162"}));
  // 4.5 is not a whole number of 1 dB steps, so the lines stop at ±4 and fill 8 places.
  const GridLines at45 = gridLines(g, 4.5f);
  ASSERT_EQ(at45.count, 8);
  EXPECT_STREQ(at45.lines[6].label, "+4");
  EXPECT_STREQ(at45.lines[7].label, "-4");
}

// Nine rows, each 250 wide and 15 high, stack from y 29; row 8 starts at 29 + 8 · 15 = 149. Edges
// count as inside, and the gaps at x 285 and x 488 hit nothing.
TEST(PrefsPage, HitAreasOfTheEditorsPlot) {
  const PrefsLayout layout(kPlot, PlotGeometry(kPlot).area());
  EXPECT_EQ(layout.rows[0], CRect(30, 29, 280, 44));
  EXPECT_EQ(layout.rows[8], CRect(30, 149, 280, 164));
  EXPECT_EQ(layout.preview, CRect(290, 34, 538, 131));
  EXPECT_EQ(layout.saveAs, CRect(440, 137, 487, 161));
  EXPECT_EQ(layout.exit, CRect(490, 137, 537, 161));

  const struct {
    CPoint where;
    PrefsArea area;
  } cases[] = {{{30, 29}, kPrefsSpeed},     {{280, 44}, kPrefsSpeed},  // edges count
               {{100, 45}, kPrefsMode},     {{100, 66}, kPrefsHold},   {{100, 81}, kPrefsResponse},
               {{100, 96}, kPrefsGain},     {{100, 111}, kPrefsBarWidth},
               {{100, 126}, kPrefsFilters}, {{100, 141}, kPrefsZoom},  {{100, 160}, kPrefsLatency},
               {{400, 80}, kPrefsPreview},  {{450, 150}, kPrefsSaveAs}, {{536, 140}, kPrefsExit},
               {{285, 80}, kPrefsNone},     {{488, 150}, kPrefsNone}};
  // The second argument says whether the latency row takes clicks.
  for (const auto& c : cases)
    EXPECT_EQ(layout.hit(c.where, true), c.area) << c.where.x << "," << c.where.y;
  // Where the edition has no latency row, its place is no area at all.
  EXPECT_EQ(layout.hit(CPoint(100, 160), false), kPrefsNone);
  EXPECT_EQ(layout.hit(CPoint(100, 141), false), kPrefsZoom);
}

// Any value outside a row's list gives "n/a", and the gain row shows its sign only when negative.
// nextPrefsValue(value, count) gives value + 1 but wraps to 0 from count − 1 and from any value
// outside 0..count − 1.
TEST(PrefsPage, ValueTextsAndCycles) {
  const struct {
    int row;
    long value;
    const char* text;
  } cases[] = {{0, 0, "FAST (125ms)"},  {0, 4, "SLOW/MEDIUM"},      {0, 7, "n/a"},
               {1, 1, "AVERAGE"},       {2, 5, "INFINITE"},         {2, -1, "n/a"},
               {3, 2, "C-WEIGHTED"},    {4, -11, "-11dB"},          {4, 24, "24dB"},
               {5, 2, "NARROW"},        {6, 0, "RESPONSIVE"},       {7, 1, "AUTOMATIC"},
               {7, 0, "MANUAL"},        {8, 1, "LP-OFF (OBSOLETE)"}, {8, 3, "n/a"}};
  for (const auto& c : cases) {
    char text[24];
    prefsValueText(c.row, c.value, text);
    EXPECT_STREQ(text, c.text) << "row " << c.row << " value " << c.value;
  }
  EXPECT_STREQ(prefsRowLabel(8), "Latency compensation");
  EXPECT_EQ(std::string(prefsRowLabel(7)).size(), 20u);
  // After the last value comes the first, and so does anything outside.
  EXPECT_EQ(nextPrefsValue(0, 3), 1);
  EXPECT_EQ(nextPrefsValue(2, 3), 0);
  EXPECT_EQ(nextPrefsValue(7, 5), 0);
  EXPECT_EQ(nextPrefsValue(-3, 5), 0);
}

// Tables are indexed by colour setting, then by band. Table 0 darkens from band 0 to band 30,
// table 3 changes hue across the bands, and table 9 at band 0 matches table 3.
TEST(AnalyzerDisplay, ColourTables) {
  const struct {
    long table;
    int band;
    CColor colour;
  } cases[] = {{0, 0, {179, 199, 209, 150}}, {0, 30, {149, 169, 179, 150}},
               {1, 10, {39, 161, 180, 95}},  {2, 30, {142, 142, 142, 200}},
               {3, 0, {111, 142, 220, 150}}, {3, 6, {111, 220, 211, 150}},
               {3, 15, {142, 220, 111, 150}}, {3, 30, {220, 111, 142, 150}},
               {9, 0, {111, 142, 220, 150}}};
  for (const auto& c : cases)
    EXPECT_EQ(analyzerColorTable(c.table)[static_cast<size_t>(c.band)], c.colour)
        << "table " << c.table << " band " << c.band;
}

// Band 0 lies at the right, ending at 522 just inside the area's 523, and band 30 lies at the left
// from 71. In the preview the bands span its box from 538 down to 290. Width 1 trims two pixels
// off each side, 501–513 against 499–515.
TEST(AnalyzerDisplay, BarExtentsPerWidth) {
  const struct {
    bool preview;
    int band;
    long width;
    CCoord left, right;
  } cases[] = {{false, 0, 0, 514, 522},  {false, 0, 2, 518, 522},  {false, 1, 0, 499, 515},
               {false, 1, 1, 501, 513},  {false, 29, 0, 79, 95},   {false, 30, 0, 71, 80},
               {false, 30, 2, 71, 76},   {true, 0, 0, 529, 538},   {true, 30, 1, 290, 297},
               {true, 15, 2, 411, 416}};
  for (const auto& c : cases) {
    const AnalyzerBarLayout bar = analyzerBar(kPlot, c.preview, c.band, c.width);
    EXPECT_EQ(bar.left, c.left) << c.preview << " band " << c.band << " width " << c.width;
    EXPECT_EQ(bar.right, c.right) << c.preview << " band " << c.band << " width " << c.width;
  }
}

// The base is 162 and 0 dB reaches 37, which is 125 pixels over 30 dB (about 4.17 per dB), so −29
// dB gives a top of 158. Above 0 dB the top stays at 37 while the base rises at the same rate, so
// 6 dB lifts it 25 pixels to 137. The bar is empty at +30 dB, at −30 dB or below, and for NaN.
TEST(AnalyzerDisplay, BarHeightsAndHoldMarks) {
  const AnalyzerBarLayout bar = analyzerBar(kPlot, false, 5, 0);
  const struct {
    float dB;
    int64_t top, base;
  } cases[] = {{-30, 162, 162}, {-100, 162, 162}, {-29, 158, 162}, {0, 37, 162},
               {6, 37, 137},    {30, 37, 37},     {NAN, 162, 162}};
  for (const auto& c : cases) {
    const BarSpan span = analyzerBarSpan(bar, c.dB);
    EXPECT_EQ(span.top, c.top) << c.dB << " dB";
    EXPECT_EQ(span.base, c.base) << c.dB << " dB";
  }
  // Hold marks grow at the same rate from −30 dB and stop at the full 125 pixels.
  EXPECT_EQ(analyzerMarkHeight(bar, -30), 0);
  EXPECT_EQ(analyzerMarkHeight(bar, -29.5f), 2);
  EXPECT_EQ(analyzerMarkHeight(bar, 12), 125);
  // The preview: 97 pixels above its base for 0 dB; a bar pushed past its
  // top is not drawn.
  const AnalyzerBarLayout preview = analyzerBar(kPlot, true, 5, 0);
  EXPECT_EQ(analyzerBarSpan(preview, 0).top, 131 - 97);
  const BarSpan gone = analyzerBarSpan(preview, 35);
  EXPECT_GE(gone.top, gone.base);
}

}  // namespace
