// The info and preferences pages: how the pages follow each other, the
// rows' clicks, SAVE AS, the drive drag and what the editions leave out.
#include <functional>

#include "tests/editor/plot_fixture.h"

namespace {

class PlotPages : public PlotTest {
 protected:
  CMouseEventResult click(CCoord x, CCoord y, CButtonState buttons = kLButton) {
    const CMouseEventResult result = plot->onMouseDown(CPoint(x, y), buttons);
    if (result == kMouseEventHandled) plot->onMouseUp(CPoint(x, y), 0);
    return result;
  }
  std::vector<std::string> settings() {
    return listener.takeOnly({"latency", "store", "autozoom", "color", "speed", "mode", "hold",
                              "weight", "drive", "width", "order", "begin", "end"});
  }
};

TEST_F(PlotPages, ThePagesFollowEachOther) {
  plot->toggleInfo();
  EXPECT_TRUE(plot->isPrefsPage());
  plot->toggleInfo();
  EXPECT_TRUE(plot->isInfoPage());
  EXPECT_FALSE(plot->isPrefsPage());
  plot->toggleInfo();
  EXPECT_FALSE(plot->isInfoPage() || plot->isPrefsPage());
  // Any click closes the info page.
  plot->toggleInfo();
  plot->toggleInfo();
  EXPECT_EQ(click(300, 100, kRButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
  EXPECT_FALSE(plot->isInfoPage() || plot->isPrefsPage());
  // EXIT leaves the preferences with the crosshair.
  plot->goToPrefs();
  EXPECT_EQ(click(510, 150), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
  EXPECT_FALSE(plot->isPrefsPage());
  EXPECT_EQ(frame->getCursor(), kCursorCrosshair);
}

TEST_F(PlotPages, RowClicksCycleTheirValues) {
  struct Row {
    const char* name;
    CPoint where;
    std::function<void()> start;  // sets the value before the clicks
    std::function<long()> value;
    std::vector<std::string> calls;  // one click each
  };
  const Row rows[] = {
      {"speed", {100, 36}, [&] { plot->setSPANSpeed(3); }, [&] { return plot->getSPANSpeed(); },
       {"speed 4", "speed 0"}},
      {"a stored speed outside the list", {100, 36}, [&] { plot->setSPANSpeed(7); },
       [&] { return plot->getSPANSpeed(); }, {"speed 0"}},
      {"mode", {100, 51}, [&] { plot->setSPANMode(1); }, [&] { return plot->getSPANMode(); },
       {"mode 0"}},
      {"hold", {100, 66}, [&] { plot->setSPANHold(4); },
       [&] { return plot->getAnalyzer().holdIndex(); }, {"hold 5", "hold 0"}},
      {"response", {100, 81}, [&] { plot->setSPANWeight(2); },
       [&] { return plot->getSPANWeight(); }, {"weight 0"}},
      {"bar width", {100, 111}, [&] { plot->setSPANWidth(1); },
       [&] { return plot->getAnalyzer().getBarWidth(); }, {"width 2", "width 0"}},
      {"filters", {100, 126}, [&] { plot->setSPANOrder(1); },
       [&] { return plot->getSPANOrder(); }, {"order 0", "order 1"}},
      {"zoom", {100, 141}, [&] { plot->setAutoZoom(0); },
       [&] { return plot->getAutoZoom() ? 1L : 0L; }, {"autozoom 1", "autozoom 0"}},
      {"the preview's colours", {400, 80}, [&] { plot->setSPANColor(2); },
       [&] { return plot->getAnalyzer().colorIndex(); }, {"color 3", "color 0"}},
      {"latency: three clicks come back", {100, 160}, [&] { listener.latencyMode = 2; },
       [&] { return listener.latencyMode; }, {"latency 0", "latency 1", "latency 2"}},
  };
  plot->goToPrefs();
  for (const Row& row : rows) {
    row.start();
    listener.take();
    for (const std::string& expected : row.calls) {
      EXPECT_EQ(click(row.where.x, row.where.y), kMouseDownEventHandledButDontNeedMovedOrUpEvents)
          << row.name;
      const std::vector<std::string> calls = settings();
      ASSERT_EQ(calls.size(), 1u) << row.name;
      EXPECT_EQ(calls[0], expected) << row.name;
      // The plot's own copy changes at once.
      EXPECT_EQ(std::to_string(row.value()), expected.substr(expected.find(' ') + 1)) << row.name;
    }
  }
  // The preview's new colours are in use at once.
  EXPECT_EQ(plot->getAnalyzer().colors()[4], analyzerColorTable(0)[4]);
  EXPECT_EQ(click(285, 80), kMouseEventNotHandled);
}

TEST_F(PlotPages, TheLatencyRowPerEdition) {
  plot->goToPrefs();
  PlotTraits traits = plot->getTraits();
  // Not drawn, but its place still cycles the mode.
  traits.latencyRowShown = false;
  plot->setTraits(traits);
  listener.take();
  click(100, 160);
  EXPECT_EQ(settings(), std::vector<std::string>{"latency 0"});
  // No latency at all: its place is outside every row.
  traits.latencyRowActive = false;
  plot->setTraits(traits);
  EXPECT_EQ(click(100, 160), kMouseEventNotHandled);
  EXPECT_TRUE(settings().empty());
}

TEST_F(PlotPages, SaveAsShowsSavedUntilTheButtonIsReleased) {
  plot->goToPrefs();
  frame->platformOnMouseMoved(CPoint(460, 150), 0);
  render();
  auto darkCells = [&] {
    int n = 0;
    for (int y = 138; y < 160; ++y)
      for (int x = 441; x < 486; ++x) n += at(x, y) == kLcdInverseBackground ? 1 : 0;
    return n;
  };
  // Hovered: filled, with "SAVE AS" over "DEFAULT" on it.
  const int before = darkCells();
  ASSERT_EQ(frame->platformOnMouseDown(CPoint(460, 150), kLButton), kMouseEventHandled);
  EXPECT_TRUE(plot->isSaved());
  EXPECT_EQ(settings(), std::vector<std::string>{"store"});
  frame->idle();  // the next idle shows what the click marked
  EXPECT_NE(darkCells(), before) << "\"SAVED\" in place of the two lines";
  frame->platformOnMouseUp(CPoint(460, 150), 0);
  EXPECT_FALSE(plot->isSaved());
  frame->idle();
  EXPECT_EQ(darkCells(), before);
}

TEST_F(PlotPages, TheGainRowDragsTheDriveWithinItsRange) {
  plot->goToPrefs();
  plot->setSPANDrive(1.0f / 3);  // 0 dB
  listener.take();
  frame->platformOnMouseDown(CPoint(100, 96), kLButton);
  EXPECT_TRUE(plot->isDriveDrag());
  frame->platformOnMouseMoved(CPoint(100, -4), kLButton);     // 100 up: +5 dB
  frame->platformOnMouseMoved(CPoint(180, -4), kLButton);     // 80 right: +2 dB
  frame->platformOnMouseMoved(CPoint(180, -1004), kLButton);  // far up: +24 at most
  frame->platformOnMouseMoved(CPoint(100, 2096), kLButton);   // far down: -12 at least
  frame->platformOnMouseUp(CPoint(100, 2096), 0);
  expectCalls(settings(), {"begin 81", "drive 5", "drive 7", "drive 24", "drive -12", "end 81"});
  EXPECT_FALSE(plot->isDriveDrag());
  EXPECT_FALSE(plot->isDragging());
  EXPECT_EQ(plot->getAnalyzer().drive(), -12.0f);
}

}  // namespace
