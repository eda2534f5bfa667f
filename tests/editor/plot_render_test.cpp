// Pixel probes of the drawn plot: curves, handles, bars, the locate
// display and the LCD text of the grid and the pages.
#include "editor/plot/plot_colors.h"
#include "engine/parameter_index.h"
#include "tests/editor/plot_fixture.h"

namespace {

const CColor kLcd{223, 247, 255};
const CColor kInk{28, 38, 44};

class PlotDrawing : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    plot->dimEQ(255);
    plot->setLCDScale(0.0f);  // ±24 dB
  }
  // Pixels in the rectangle that satisfy the test.
  template <class Test>
  int count(const CRect& r, Test test) const {
    int n = 0;
    for (auto y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
      for (auto x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
        n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  static bool dark(const CColor& c) { return c.red + c.green + c.blue < 200; }
};

TEST_F(PlotDrawing, OverallCurvesOfBothSets) {
  overall[0].fill(9.0f);    // left set: at 99 - 24
  overall[1].fill(-9.0f);   // right set: at 99 + 24
  band(0, kPeaking, 0.5f);
  plot->setChannel(kChannelLeft);
  render();
  EXPECT_TRUE(dark(at(200, 75))) << describe(at(200, 75));
  EXPECT_EQ(at(200, 68), kLcd);
  EXPECT_TRUE(near(at(201, 123), {79, 79, 79}, 30)) << describe(at(201, 123));

  // In LINK only the own curve; in RIGHT the sets swap.
  plot->setChannel(kChannelLink);
  render();
  EXPECT_TRUE(dark(at(200, 75)));
  EXPECT_EQ(at(201, 123), kLcd);
  plot->setChannel(kChannelRight);
  render();
  EXPECT_TRUE(dark(at(200, 123)));
  EXPECT_TRUE(near(at(201, 75), {79, 79, 79}, 30)) << describe(at(201, 75));

  // New curves, told: the next redraw shows them.
  overall[1].fill(0.0f);
  plot->curvesChanged();
  render();
  EXPECT_TRUE(dark(at(200, 99))) << describe(at(200, 99));
  EXPECT_EQ(at(200, 123), kLcd);

  // With every band off no curve at all.
  plot->setBandOn(0, false);
  render();
  EXPECT_EQ(at(200, 99), kLcd);
  EXPECT_EQ(at(201, 75), kLcd);
}

TEST_F(PlotDrawing, HandlesInTheirBandColoursAndTheSoloHidesOthers) {
  band(2, kPeaking, 0.3f, 0.75f);  // (205, 67.5)
  band(3, kLowCut24, 0.6f);        // on the zero line: (341, 99)
  render();
  EXPECT_TRUE(near(at(205, 67), plot_colors::kBands[2], 12)) << describe(at(205, 67));
  EXPECT_TRUE(near(at(341, 99), plot_colors::kBands[3], 12)) << describe(at(341, 99));
  plot->setSolo(0b0100);
  render();
  EXPECT_TRUE(near(at(205, 67), plot_colors::kBands[2], 12));
  EXPECT_FALSE(near(at(341, 99), plot_colors::kBands[3], 40)) << "band 4 is not soloed";
  // The band in focus shows although the solo hides it: its ring and curve.
  bands[0][3].fill(-12.0f);
  plot->setActiveBand(3);
  render();
  EXPECT_TRUE(near(at(341, 99), plot_colors::kBands[3], 12)) << describe(at(341, 99));
  EXPECT_TRUE(near(at(150, 131), plot_colors::kBands[3], 40)) << describe(at(150, 131));
  // Power off: at most 75/255 of the colour.
  plot->setSolo(0);
  plot->setPower(false);
  render();
  EXPECT_GT(at(205, 67).green, 165) << describe(at(205, 67));
}

TEST_F(PlotDrawing, AnalyzerBarsFadeInBehindTheCurves) {
  listener.levels.fill(0.0f);
  plot->setSPANDrive(0.0f);  // -12 dB: bars 75 pixels high
  plot->setSPANColor(2);
  plot->setSPAN(true);
  render();
  EXPECT_EQ(at(297, 150), kLcd) << "not faded in yet";
  listener.ticks += 500;
  render();
  const CColor inside = at(297, 150);
  EXPECT_TRUE(near(inside, {172 - 15, 172 - 15, 172 - 15}, 40)) << describe(inside);
  EXPECT_LT(inside.red, 200);
  EXPECT_EQ(at(297, 80), kLcd) << "above the bar";
  // Switched off, the bars fade out within a second.
  plot->setSPAN(false);
  listener.ticks += 1000;
  render();
  EXPECT_TRUE(plot->allBinsBelow());
  EXPECT_EQ(at(297, 150), kLcd);
}

TEST_F(PlotDrawing, GridLabelsAreLcdText) {
  render();
  // "+12" on the left of the area: baseline 72, glyphs 6 pixels apart.
  const CRect label(51, 65, 69, 73);
  EXPECT_GT(count(label, [](const CColor& c) { return near(c, kInk, 20); }), 10);
  EXPECT_GT(count(label, [](const CColor& c) { return c == kLcd; }), 60);
  // The +6 line at y 85, in the grid colour; none at 0 dB.
  EXPECT_EQ(at(150, 85), plot_colors::kGrid);
  EXPECT_EQ(at(150, 100), kLcd);
}

// The widest level's lines lie on the area's edges, inside the plot, at
// either end of the zoom range and between.
TEST_F(PlotDrawing, TheOutermostGridLinesAreDrawnAtTopAndBottom) {
  const CRect area = PlotGeometry(plot->getViewSize()).area();
  const auto top = static_cast<int>(area.top) + 1;
  const auto bottom = static_cast<int>(area.bottom) - 1;
  for (float zoom : {0.0f, 0.75f, 1.0f}) {
    SCOPED_TRACE(zoom);
    plot->setLCDScale(zoom);
    render();
    EXPECT_EQ(at(150, top + (zoom == 0.75f ? 1 : 0)), plot_colors::kGrid);
    EXPECT_EQ(at(150, bottom), plot_colors::kGrid);
    EXPECT_EQ(at(150, bottom - 1), kLcd);
  }
}

TEST_F(PlotDrawing, LocatingShadesAllButAWindowAroundTheBand) {
  band(1, kPeaking, 0.5f);
  plot->setActiveBand(1);
  plot->setHuntingQ(1.0f);
  plot->currMouseButtons(kRButton);
  render();
  EXPECT_TRUE(dark(at(100, 140)) || at(100, 140).red < 160) << describe(at(100, 140));
  EXPECT_EQ(at(296, 140), kLcd) << "the clear window around the handle";
  EXPECT_LT(at(400, 140).red, 160) << describe(at(400, 140));
}

TEST_F(PlotDrawing, PagesPrintTheirTexts) {
  plot->toggleInfo();
  plot->toggleInfo();
  render();
  // "Process latency:" and the latency, right-aligned to 526.
  const CRect line1(70, 39, 166, 47);
  EXPECT_GT(count(line1, [](const CColor& c) { return near(c, kInk, 20); }), 80);
  const CRect latency(526 - 6 * 25, 39, 526, 47);
  EXPECT_GT(count(latency, [](const CColor& c) { return near(c, kInk, 20); }), 80);

  // An edition without latency names itself there, on dark cells.
  PlotTraits cove = plot->getTraits();
  cove.productName = "Vantor VeloraCove";
  cove.latencyOnInfoPage = false;
  plot->setTraits(cove);
  render();
  EXPECT_GT(count(line1, [](const CColor& c) { return c == kLcdInverseBackground; }), 200);

  // The preferences page: the hovered row's label on dark cells.
  plot->goToPrefs();
  frame->platformOnMouseMoved(CPoint(100, 66), 0);
  render();
  EXPECT_EQ(plot->getHoveredRow(), kPrefsHold);
  EXPECT_GT(count(CRect(54, 63, 174, 70), [](const CColor& c) {
              return c == kLcdInverseBackground;
            }),
            400);
  EXPECT_EQ(count(CRect(54, 48, 174, 55), [](const CColor& c) {
              return c == kLcdInverseBackground;
            }),
            0);
}

}  // namespace
