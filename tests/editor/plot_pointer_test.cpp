// The pointer and the wheel on the response page: hit test, drags (with
// their gesture brackets), locating and the harmonic hunt, and the wheel.
#include <cmath>

#include "engine/parameter_index.h"
#include "tests/editor/plot_fixture.h"

namespace {

// Drives the plot through the frame's mouse entry points and reads the edits back from the
// fixture's listener as text lines.
class PlotPointer : public PlotTest {
 protected:
  // Everything but the focus and the drawing traffic.
  std::vector<std::string> edits() {
    // Keeps parameter values, gesture brackets, locating, hunting gain and Q, drive and zoom;
    // focus and drawing lines are dropped.
    return listener.takeOnly({"freq", "gain", "q", "begin", "end", "locate", "hgain", "hq",
                              "drive", "zoom"});
  }
  void down(CCoord x, CCoord y, CButtonState b) { frame->platformOnMouseDown(CPoint(x, y), b); }
  void move(CCoord x, CCoord y, CButtonState b) { frame->platformOnMouseMoved(CPoint(x, y), b); }
  // A release always carries no buttons, so a locate ends only when currMouseButtons later sees
  // them released.
  void up(CCoord x, CCoord y) { frame->platformOnMouseUp(CPoint(x, y), 0); }
};

// A handle is hit within 10 pixels on each axis: (306, 77) still hits band 0, and (316, 67) is 11
// from band 1 at 305. Where two handles overlap, as at (306, 77) which is 1 pixel from band 1, the
// lower index wins.
TEST_F(PlotPointer, TheLowestBandUnderThePointerTakesTheFocus) {
  band(0, kPeaking, 0.5f, 0.75f);  // shown at (296, 67) at 24 dB
  band(1, kPeaking, 0.52f, 0.75f);
  band(2, kLowCut24, 0.3f, 0.9f);  // a cut sits on the zero line: (205, 99)
  band(3, kHiCut12 + 7, 0.8f);     // bypassed: never hit
  const struct {
    CCoord x, y;
    long band;
  } cases[] = {{296, 67, 0}, {306, 77, 0}, {307, 67, 1}, {315, 67, 1}, {316, 67, -1},
               {296, 78, -1}, {205, 99, 2}, {195, 109, 2}, {205, 40, -1}, {432, 99, -1}};
  for (const auto& c : cases) EXPECT_EQ(plot->mouseMove(CPoint(c.x, c.y)), c.band) << c.x << "," << c.y;
  // The pages have no handles.
  plot->goToPrefs();
  EXPECT_EQ(plot->mouseMove(CPoint(296, 67)), -1);
}

// One drag of band 2 from its handle, moves relative to where it started.
struct DragStep {
  // kButtons calls currMouseButtons directly, standing in for the editor's look at the buttons;
  // the other kinds go through the frame.
  enum Kind { kDown, kMove, kUp, kButtons } kind;
  // Offsets from the handle; kUp ignores them and releases at the handle.
  CCoord dx = 0, dy = 0;
  CButtonState buttons = 0;
};

struct DragCase {
  const char* name;
  long shape;
  float gain;
  long channel;
  std::vector<DragStep> steps;
  std::vector<std::string> calls;
};

TEST_F(PlotPointer, DragTable) {
  using S = DragStep;
  // Band 2's gesture ids on the left set; the right set's ids are 32, 64 and 48.
  const std::string open = "begin 24|begin 56|begin 40";
  const std::string close = "end 24|end 56|end 40";
  // Calls written "a|b|c" stand for three lines.
  auto lines = [](std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    for (const std::string& part : parts)
      for (const std::string& line : splitOn(part, '|')) out.push_back(line);
    return out;
  };
  const float h = 126.0f;  // the area's height: 48 dB at 24 dB range
  // Frequency is x / 453 with the handle at 226, and gain moves 1/126 per pixel. For the detent
  // the handle starts at 162 − 0.6 · 126 = 86.4: 10 and 15 px down stay at 0.5, and 20 px down is
  // 7.4 past the zero line and breaks free. After a modifier change the first move only
  // re-anchors. So Shift at +20 edits nothing, +60 adds 40 · 0.25 / 100 to the Q, and +80 after
  // +70 moves the frequency 10 px on to 256.
  const std::vector<DragCase> cases = {
      {"frequency, then gain",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton}, {S::kMove, 45, 0, kLButton}, {S::kMove, 45, -31, kLButton},
        {S::kUp}},
       lines({open, call("freq", 2, 271.0 / 453), call("gain", 2, 31.0f / h + 0.5f),
              "locate -1", close})},
      {"the 0 dB detent catches and holds",
       kPeaking, 0.6f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton}, {S::kMove, 0, 10, kLButton}, {S::kMove, 0, 15, kLButton},
        {S::kMove, 0, 20, kLButton}, {S::kMove, 0, 11, kLButton}, {S::kUp}},
       lines({open, "gain 2 0.5", "gain 2 0.5", call("gain", 2, -7.4f / h + 0.5f), "gain 2 0.5",
              "locate -1", close})},
      {"leaving 0 dB from 0 dB is not held back",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton}, {S::kMove, 0, -2, kLButton}, {S::kUp}},
       lines({open, call("gain", 2, 2.0f / h + 0.5f), "locate -1", close})},
      {"Shift drags the Q: 100 px right +0.25, 100 px up +0.5",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton | kShift}, {S::kMove, 100, 0, kLButton | kShift},
        {S::kMove, 100, -100, kLButton | kShift}, {S::kUp}},
       lines({open, "q 2 0.75", "q 2 1", "locate -1", close})},
      {"Alt moves the gain only",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kButtons, 0, 0, kAlt}, {S::kDown, 0, 0, kLButton | kAlt},
        {S::kMove, 50, -20, kLButton | kAlt}, {S::kUp}},
       lines({open, call("gain", 2, 20.0f / h + 0.5f), "locate -1", close})},
      {"a cut moves in frequency only",
       kLowCut12, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton}, {S::kMove, 20, -39, kLButton}, {S::kUp}},
       lines({open, call("freq", 2, 246.0 / 453), "locate -1", close})},
      {"a modifier mid-drag re-anchors: nothing jumps",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kLButton}, {S::kMove, 20, 0, kLButton},
        {S::kMove, 20, 0, kLButton | kShift}, {S::kMove, 60, 0, kLButton | kShift},
        {S::kMove, 70, 0, kLButton}, {S::kMove, 80, 0, kLButton}, {S::kUp}},
       lines({open, call("freq", 2, 246.0 / 453), "q 2 0.6", call("freq", 2, 256.0 / 453),
              "locate -1", close})},
      {"the right view brackets the second set",
       kPeaking, 0.5f, kChannelRight,
       {{S::kDown, 0, 0, kLButton}, {S::kUp}},
       lines({"begin 32|begin 64|begin 48|locate -1|end 32|end 64|end 48"})},
      {"LINK brackets both sets",
       kPeaking, 0.5f, kChannelLink,
       {{S::kDown, 0, 0, kLButton}, {S::kUp}},
       lines({open, "begin 32|begin 64|begin 48|locate -1", close, "end 32|end 64|end 48"})},
      {"the right button locates from the press: its drag moves the locate, not the gain",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kDown, 0, 0, kRButton}, {S::kMove, 10, -31, kRButton}, {S::kUp}, {S::kButtons}},
       lines({"locate 2", open, call("freq", 2, 236.0 / 453), call("hgain", 0.25f + 31.0f / h),
              close, "locate -1"})},
      {"locating, a vertical move sets the hunting gain",
       kPeaking, 0.5f, kChannelLeft,
       {{S::kButtons, 0, 0, kControl}, {S::kDown, 0, 0, kLButton | kControl},
        {S::kMove, 0, -31, kLButton | kControl}, {S::kUp}},
       lines({"locate 2", open, call("hgain", 0.25f + 31.0f / h), close})},
  };
  // Each case restarts band 2 at frequency 0.5 with a hunting gain of 0.25, which the locating
  // cases' 0.25 + 31/126 builds on.
  for (const DragCase& c : cases) {
    band(2, c.shape, 0.5f, c.gain);
    plot->setChannel(c.channel);
    plot->setHuntingGain(0.25f);
    // Clearing the buttons ends any locate left from the previous case; listener.take() below
    // drops that call.
    plot->currMouseButtons(0);
    const CPoint at = handleAt(2);
    move(at.x, at.y, 0);  // hover: the band takes the focus
    ASSERT_EQ(plot->getActiveBand(), 2) << c.name;
    listener.take();
    for (const DragStep& s : c.steps) {
      if (s.kind == DragStep::kDown) down(at.x + s.dx, at.y + s.dy, s.buttons);
      if (s.kind == DragStep::kMove) move(at.x + s.dx, at.y + s.dy, s.buttons);
      if (s.kind == DragStep::kUp) up(at.x, at.y);
      if (s.kind == DragStep::kButtons) plot->currMouseButtons(s.buttons);
    }
    // A right press puts locate 2 before the brackets and locate −1 only after the kButtons step.
    // A left drag ends with locate −1 inside the brackets.
    expectCalls(edits(), c.calls, c.name);
    EXPECT_FALSE(plot->isDragging()) << c.name;
  }
}

// The ends name band 4's left ids taken at the press, not the LINK sets chosen later, and the move
// after the focus is dropped edits nothing.
TEST_F(PlotPointer, BracketsStayBalancedWhateverHappensMidDrag) {
  band(4, kPeaking, 0.5f);
  plot->setChannel(kChannelLeft);
  plot->setActiveBand(4);
  down(296, 99, kLButton);
  // The focus goes and the view changes while the button is down.
  plot->setActiveBand(-1);
  plot->setChannel(kChannelLink);
  move(320, 80, kLButton);
  up(320, 80);
  expectCalls(edits(), {"begin 26", "begin 58", "begin 42", "locate -1", "end 26", "end 58",
                        "end 42"});
  // A press away from every handle starts nothing; moves with the button
  // held then edit nothing.
  down(100, 150, kLButton);
  move(140, 120, kLButton);
  up(140, 120);
  EXPECT_TRUE(edits().empty());
}

TEST_F(PlotPointer, TheButtonsLocateAndShiftHuntsTheHarmonics) {
  const auto v5k = static_cast<float>(std::log10(250.0) / 3.0);
  band(1, kPeaking, v5k);
  plot->setActiveBand(1);
  // Each look at the buttons while the right one is held sends the locate again.
  plot->currMouseButtons(kRButton);
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseLocating);
  plot->currMouseButtons(kRButton);
  expectCalls(edits(), {"locate 1", "locate 1"});
  // Locating, the focus stays.
  plot->setActiveBand(3);
  EXPECT_EQ(plot->getActiveBand(), 1);

  plot->currMouseButtons(kRButton | kShift);
  ASSERT_TRUE(plot->isHunting());
  // f/2, f, 2f, 3f and 4f (20 kHz) lie on the axis; 5f and above beyond.
  const float expected[] = {0.69897f, v5k, 0.89966f, 0.95836f, 1.0f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(plot->getMarkValue(k), expected[k], 1e-5) << k;
    EXPECT_EQ(plot->getMarkX(k), static_cast<int>(plot->getMarkValue(k) * 453.0f)) << k;
  }
  for (int k = 5; k < kHarmonicMarks; ++k) EXPECT_GT(plot->getMarkValue(k), 1.0f) << k;

  // Dragging snaps to the nearest mark: 2f, then 3f; without Shift the
  // drag goes on from the mark.
  const CPoint at = handleAt(1);
  listener.take();
  down(at.x, at.y, kRButton | kShift);
  // The handle is at 362 in the area. At +30 the pointer is at 392, 15 from 2f at 407 but 30 from
  // f. At +60 it is at 422, nearer 3f at 434.
  move(at.x + 30, at.y, kRButton | kShift);
  EXPECT_EQ(plot->getHarmonicIndex(), 2);
  move(at.x + 60, at.y, kRButton | kShift);
  EXPECT_EQ(plot->getHarmonicIndex(), 3);
  // Releasing Shift ends the hunt. The next move goes on from mark 3's pixel, so one pixel right
  // writes (markX(3) + 1) / 453.
  plot->currMouseButtons(kRButton);
  EXPECT_FALSE(plot->isHunting());
  move(at.x + 61, at.y, kRButton);
  expectCalls(listener.takeOnly({"freq"}),
              {call("freq", 1, plot->getMarkValue(2)), call("freq", 1, plot->getMarkValue(3)),
               call("freq", 1, (plot->getMarkX(3) + 1) / 453.0)});
  EXPECT_EQ(plot->getHarmonicIndex(), -1);
  up(at.x + 61, at.y);
  // The locate ends when the button is seen released.
  plot->currMouseButtons(0);
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseNormal);
  expectCalls(listener.takeOnly({"locate"}), {"locate -1"});
}

TEST_F(PlotPointer, FocusAndDimMarkARedrawOnlyWhenTheyChange) {
  band(0, kPeaking, 0.5f);
  plot->setActiveBand(0);
  plot->dimEQ(200);
  plot->setDirty(false);
  plot->setActiveBand(0);
  plot->dimEQ(200);  // the editor's idle step sets it every time
  EXPECT_FALSE(plot->isDirty());
  plot->dimEQ(199);
  EXPECT_TRUE(plot->isDirty());
  plot->setDirty(false);
  plot->setActiveBand(1);
  EXPECT_TRUE(plot->isDirty());
  // Only bands there are.
  plot->setActiveBand(8);
  EXPECT_EQ(plot->getActiveBand(), 1);
}

TEST_F(PlotPointer, LeavingThePlotEndsTheLocateAndTheFocus) {
  band(0, kPeaking, 0.5f);
  plot->setActiveBand(0);
  plot->currMouseButtons(kControl);
  listener.take();
  plot->onMouseExited(CPoint(10, 10), 0);
  expectCalls(listener.take(), {"unfocus -1", "locate -1"});
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseNormal);
  EXPECT_EQ(plot->getActiveBand(), -1);
}

// Each case starts at zoom 0.3 and drive 1/3 (0 dB), with hunting Q and band 2's Q at 0.5. Drive
// maps to dB as 36 · v − 12. A focused band's Q moves by s per unit inside a gesture, and LINK
// brackets both sets but sends one value. While locating, the hunting Q moves 2.5 · s per unit.
TEST_F(PlotPointer, WheelCases) {
  const float s = kWheelStep;
  struct WheelCase {
    const char* name;
    long activeBand;
    long channel;
    CButtonState modifiers;  // kControl with kRButton first: locating
    bool locating;
    float distance;
    bool handled;
    std::vector<std::string> calls;
  };
  const WheelCase cases[] = {
      {"no focus: the zoom, written from the value just set", -1, kChannelLeft, 0, false, 2.0f,
       true, {call("zoom", 0.3f + 2 * s)}},
      {"Shift turns a tenth as far", -1, kChannelLeft, kShift, false, 1.0f, true,
       {call("zoom", 0.3f + s / 10)}},
      {"Control: the analyzer drive", -1, kChannelLeft, kControl, false, 1.0f, true,
       {call("drive", 36.0f * (1.0f / 3 + s) - 12.0f)}},
      {"a band in focus: its Q in a gesture", 2, kChannelLeft, kControl, false, -1.0f, true,
       {"begin 40", call("q", 2, 0.5f - s), "end 40"}},
      {"LINK: both sets' Q", 2, kChannelLink, 0, false, 1.0f, true,
       {"begin 40", "begin 48", call("q", 2, 0.5f + s), "end 40", "end 48"}},
      {"locating: the hunting Q", 2, kChannelLeft, 0, true, 1.0f, true,
       {call("hq", 0.5f + 2.5f * s)}},
  };
  for (const WheelCase& c : cases) {
    band(2, kPeaking, 0.5f, 0.5f, 0.5f);
    plot->setChannel(c.channel);
    plot->setLCDScale(0.3f);
    plot->setSPANDrive(1.0f / 3);
    plot->setHuntingQ(0.5f);
    plot->setActiveBand(c.activeBand);
    // A held right button makes the plot locate, so the wheel goes to the hunting Q.
    if (c.locating) plot->currMouseButtons(kRButton);
    listener.take();
    EXPECT_EQ(plot->onWheel(CPoint(300, 100), c.distance, c.modifiers), c.handled) << c.name;
    expectCalls(edits(), c.calls, c.name);
    plot->currMouseButtons(0);
    plot->setActiveBand(-1);
  }

  // The info page takes no wheel; on the preferences page only the gain
  // row does, a dB per unit.
  plot->toggleInfo();
  plot->toggleInfo();
  ASSERT_TRUE(plot->isInfoPage());
  EXPECT_FALSE(plot->onWheel(CPoint(300, 100), 1.0f, 0));
  plot->goToPrefs();
  listener.take();
  EXPECT_FALSE(plot->onWheel(CPoint(300, 100), 1.0f, 0));
  // 3 units from 0 dB give +3 dB; 100 more would pass the top, so the drive clamps at +24 dB.
  EXPECT_TRUE(plot->onWheel(CPoint(100, 96), 3.0f, 0));
  EXPECT_TRUE(plot->onWheel(CPoint(100, 96), 100.0f, 0));
  expectCalls(edits(), {"drive 3", "drive 24"});
}

}  // namespace
