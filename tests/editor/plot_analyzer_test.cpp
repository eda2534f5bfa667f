// The analyzer display over time: fade, drive offset, peak hold, and what
// it does while switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/plot/plot_analyzer.h"

namespace {

// Fixture: a PlotAnalyzer driven by a clock the test moves by hand, starting at 5000 ms.
class AnalyzerDisplayTime : public ::testing::Test {
 protected:
  // Redraws every step ms for ms milliseconds; while on, each fetches
  // level from the analyzer for every band.
  void redraw(int64_t ms, float level, int64_t step = 25) {
    // The clock moves before each advance, so redraw(500, level, 500) is a single advance of 500
    // ms. Levels are refilled only while the display is on; while off they stay as advance left
    // them.
    for (int64_t t = 0; t < ms; t += step) {
      now += static_cast<uint64_t>(step);
      if (display.isOn()) display.levels().fill(level);
      display.advance(now);
    }
  }

  PlotAnalyzer display;
  uint64_t now = 5000;
};

TEST_F(AnalyzerDisplayTime, LevelsStartAtTheFloorAndTheFadeFollowsTheSwitch) {
  for (float level : display.levels()) EXPECT_EQ(level, -100.0f);
  display.setOn(true, now);
  // One 500 ms step after switching on.
  redraw(500, -10, 500);
  EXPECT_EQ(display.fadeLevel(), 255) << "full 500 ms after switching on";
  display.setOn(false, now);
  redraw(500, -10, 500);
  // The fade drops from 255 to 127 in 500 ms after switching off.
  EXPECT_EQ(display.fadeLevel(), 127) << "half way out after 500 ms";
  EXPECT_FALSE(display.allBelow());
  // Switching on again starts from the fade it had, with fresh levels.
  display.setOn(true, now);
  for (float level : display.levels()) EXPECT_EQ(level, -100.0f);
  EXPECT_EQ(display.fadeLevel(), 127);
  display.setOn(false, now);
  // 40 steps of 25 ms while off take the fade from 127 to 0; the level 0 is never written because
  // the display is off.
  redraw(1000, 0, 25);
  EXPECT_EQ(display.fadeLevel(), 0);
  EXPECT_TRUE(display.allBelow());
}

TEST_F(AnalyzerDisplayTime, AClockThatGoesBackCountsAsNoTime) {
  display.setOn(true, now);
  redraw(250, -10, 250);
  const int fade = display.fadeLevel();
  display.advance(now - 100000);
  EXPECT_EQ(display.fadeLevel(), fade);
}

TEST_F(AnalyzerDisplayTime, TheDriveAddsWholeDecibels) {
  display.setOn(true, now);
  display.setDriveValue(1.0f);
  redraw(25, -20);
  // A drive value of 1.0 turns -20 into 4, that is +24 dB.
  EXPECT_EQ(display.levels()[7], 4.0f);
  display.setDriveDb(-11.5f);
  redraw(25, -20);
  // -20 with -11.5 dB shows -31, so the half decibel is dropped toward zero here.
  EXPECT_EQ(display.levels()[7], -31.0f);
}

TEST_F(AnalyzerDisplayTime, HoldMarksStayTheirTimeThenFall36DbASecond) {
  display.setDriveDb(0.0f);
  display.setOn(true, now);
  display.setHold(1);  // 500 ms
  redraw(25, -10);
  EXPECT_EQ(display.holdLevel(3), -10.0f);
  redraw(500, -60);
  EXPECT_EQ(display.holdLevel(3), -10.0f) << "held for 500 ms";
  redraw(500, -60);
  // After the 500 ms hold, 500 ms at 36 dB a second: -10 - 18 = -28.
  EXPECT_NEAR(display.holdLevel(3), -28.0f, 1e-3) << "then 18 dB down in half a second";
  // A higher level takes the mark at once.
  redraw(25, -5);
  EXPECT_EQ(display.holdLevel(3), -5.0f);
}

TEST_F(AnalyzerDisplayTime, InfiniteHoldOnlyRisesUntilReset) {
  display.setDriveDb(0.0f);
  display.setOn(true, now);
  // Setting 5 holds without end, as the 10 s of low levels below show.
  display.setHold(5);
  redraw(25, -10);
  redraw(10000, -70);
  EXPECT_EQ(display.holdLevel(0), -10.0f);
  display.resetHolds();
  // Reset puts the marks back at the floor of -100.
  EXPECT_EQ(display.holdLevel(0), -100.0f);
}

TEST_F(AnalyzerDisplayTime, HoldOffKeepsTheMarksAndTurningItOnDecaysThemAtOnce) {
  display.setDriveDb(0.0f);
  display.setOn(true, now);
  display.setHold(4);  // 5000 ms
  redraw(25, -10);
  display.setHold(0);
  redraw(2000, -70);
  EXPECT_EQ(display.holdLevel(9), -10.0f) << "OFF leaves the levels as they are";
  display.setHold(4);
  // Turning the hold on again clears the timers instead of restarting them.
  EXPECT_EQ(display.holdTimer(9), 0);
  redraw(500, -70);
  // With no hold time left, 500 ms of falling gives -10 - 18 = -28.
  EXPECT_NEAR(display.holdLevel(9), -28.0f, 1e-3) << "the cleared timers let them fall at once";
}

TEST_F(AnalyzerDisplayTime, FadingBarsRiseButDoNotPushTheHoldMarks) {
  display.setDriveDb(0.0f);
  display.setOn(true, now);
  display.setHold(5);
  redraw(25, -20);
  display.setOn(false, now);
  // 500 ms in 25 ms steps is 20 redraws; levels are not refilled while off.
  redraw(500, 0);  // 20 redraws while off
  // From -20 to 0 in 20 redraws at 1 dB each.
  EXPECT_EQ(display.levels()[0], 0.0f) << "1 dB a redraw";
  EXPECT_EQ(display.holdLevel(0), -20.0f);
}

TEST_F(AnalyzerDisplayTime, LevelsThatAreNotNumbersShowAsTheFloor) {
  display.setDriveDb(0.0f);
  display.setOn(true, now);
  display.setHold(5);
  // A NaN level is shown as the floor of -100.
  redraw(25, NAN);
  EXPECT_EQ(display.levels()[0], -100.0f);
  redraw(25, INFINITY);
  // An infinite level shows as 1000 and lifts the hold mark to it.
  EXPECT_EQ(display.levels()[0], 1000.0f);
  EXPECT_EQ(display.holdLevel(0), 1000.0f);
}

}  // namespace
