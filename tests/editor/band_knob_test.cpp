// The band knobs and the output knob under the pointer: drag and wheel
// scales, the host gestures each view brackets, Control-click, the locate
// on the right button, switching a bypassed band on, and the hover.
#include <cmath>
#include <functional>

#include "tests/editor/editor_fixture.h"

namespace {

class BandKnobs : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (int b = 0; b < 8; ++b) {
      setQuietly(kFltType + b, step(3, 14));
      setQuietly(kFltType + 8 + b, step(3, 14));
    }
    openWindow();
    showView(kChannelLeft);
  }
  // The view as the window shows it (the editor's mirror would tell the
  // knobs the same).
  void showView(long ch) {
    setQuietly(kChannel, step(static_cast<int32_t>(ch - 1), 3));
    for (const auto* row : {&controls().freqKnobs, &controls().gainKnobs, &controls().qKnobs})
      for (CMyEditKnob* knob : *row) knob->setChannel(ch);
  }
  static CPoint centre(CView* view) { return view->getViewSize().getCenter(); }
  // Band b's handle on the plot, at 0 dB.
  CPoint plotHandle(int b) const {
    CPlot* plot = controls().plot;
    return CPoint(plot->getGeometry().area().left + static_cast<CCoord>(plot->getHandleX(b)),
                  plot->getGeometry().zeroLine());
  }
  // A drag of dy pixels up from the knob's centre.
  void dragUp(CView* view, CCoord dy, CButtonState buttons = kLButton) {
    const CPoint at = centre(view);
    press(at.x, at.y, buttons);
    moveTo(at.x, at.y - dy, buttons);
    release(at.x, at.y - dy, buttons);
  }
  // The begin/end lines of the traffic, in order.
  std::vector<std::string> brackets() {
    std::vector<std::string> out;
    for (const std::string& line : traffic())
      if (line.rfind("automate", 0) != 0) out.push_back(line);
    return out;
  }
  // The parameters automated, in order.
  std::vector<int> automated() {
    std::vector<int> out;
    for (const RecordedCall& call : host.automations()) out.push_back(call.index);
    return out;
  }
};

TEST_F(BandKnobs, AWholeSweepTakes500PixelsOr1250WithShift) {
  CMyEditKnob* knob = controls().freqKnobs[2];
  setQuietly(kFltFreq + 2, 0.0f);
  knob->setValue(0.0f);
  dragUp(knob, 250);
  EXPECT_NEAR(get(kFltFreq + 2), 0.5f, 1e-6f);
  dragUp(knob, 625, kLButton | kShift);
  EXPECT_NEAR(get(kFltFreq + 2), 1.0f, 1e-6f);
  // Rightward movement counts like upward; beyond the end the value stays.
  const CPoint at = centre(knob);
  press(at.x, at.y);
  moveTo(at.x - 300, at.y + 200);
  EXPECT_EQ(get(kFltFreq + 2), 0.0f);
  release(at.x - 300, at.y + 200);
}

TEST_F(BandKnobs, ShiftMidDragContinuesFromTheValueAtTheFinerScale) {
  CMyEditKnob* knob = controls().gainKnobs[0];
  setQuietly(kFltGain + 0, 0.0f);
  knob->setValue(0.0f);
  const CPoint at = centre(knob);
  press(at.x, at.y);
  moveTo(at.x, at.y - 100);
  EXPECT_NEAR(get(kFltGain), 0.2f, 1e-6f);
  // The move that brings Shift takes the scale over from where it stands.
  moveTo(at.x, at.y - 225, kLButton | kShift);
  EXPECT_NEAR(get(kFltGain), 0.45f, 1e-6f);
  moveTo(at.x, at.y - 350, kLButton | kShift);
  EXPECT_NEAR(get(kFltGain), 0.55f, 1e-6f);
  moveTo(at.x, at.y - 400);
  EXPECT_NEAR(get(kFltGain), 0.59f, 1e-6f);
  moveTo(at.x, at.y - 450);
  EXPECT_NEAR(get(kFltGain), 0.69f, 1e-6f);
  release(at.x, at.y - 450);
}

TEST_F(BandKnobs, DragAndWheelBracketTheParametersTheViewWrites) {
  struct Case {
    long view;
    std::vector<std::string> brackets;
    std::vector<int> automated;
  };
  const Case cases[] = {
      {kChannelLeft, {"begin 40", "end 40"}, {40}},
      {kChannelRight, {"begin 48", "end 48"}, {48}},
      {kChannelLink, {"begin 40", "begin 48", "end 40", "end 48"}, {40, 48}},
  };
  CMyEditKnob* knob = controls().qKnobs[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    showView(c.view);
    setQuietly(kFltQ + 2, 0.5f);
    setQuietly(kFltQ + 8 + 2, 0.5f);
    knob->setValue(0.5f);
    idleAfter(25);
    dragUp(knob, 5);
    EXPECT_EQ(brackets(), c.brackets);
    EXPECT_EQ(automated(), c.automated);
    host.clear();
    EXPECT_TRUE(turnWheel(centre(knob).x, centre(knob).y, 1.0f));
    EXPECT_EQ(brackets(), c.brackets);
    EXPECT_EQ(automated(), c.automated);
    host.clear();
  }
  // The output knob brackets Output alone, whatever the view.
  CMyEditKnob* output = controls().outputKnob;
  dragUp(output, 5);
  EXPECT_EQ(brackets(), (std::vector<std::string>{"begin 5", "end 5"}));
  EXPECT_EQ(automated(), std::vector<int>{5});
}

TEST_F(BandKnobs, TheWheelStepsAHundredthOrWithShiftAThousandth) {
  CMyEditKnob* knob = controls().freqKnobs[5];
  setQuietly(kFltFreq + 5, 0.5f);
  knob->setValue(0.5f);
  const CPoint at = centre(knob);
  turnWheel(at.x, at.y, 3.0f);
  EXPECT_NEAR(get(kFltFreq + 5), 0.53f, 1e-6f);
  turnWheel(at.x, at.y, -2.0f, kShift);
  EXPECT_NEAR(get(kFltFreq + 5), 0.528f, 1e-6f);
  CMyEditKnob* output = controls().outputKnob;
  output->setValue(0.995f);
  turnWheel(centre(output).x, centre(output).y, 1.0f);
  EXPECT_EQ(get(kOutput), 1.0f);
}

TEST_F(BandKnobs, ControlClickResetsGainAndOutputOnly) {
  setQuietly(kFltGain + 3, 0.8f);
  controls().gainKnobs[3]->setValue(0.8f);
  click(centre(controls().gainKnobs[3]).x, centre(controls().gainKnobs[3]).y, kLButton | kControl);
  EXPECT_EQ(get(kFltGain + 3), 0.5f);
  EXPECT_EQ(brackets(), (std::vector<std::string>{"begin 57", "end 57"}));
  host.clear();
  // The output knob sends even when it already stood at 0 dB.
  controls().outputKnob->setValue(0.5f);
  click(centre(controls().outputKnob).x, centre(controls().outputKnob).y, kLButton | kControl);
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 5", "automate 5 0.5", "end 5"}));
  host.clear();
  // On a frequency knob it is an ordinary press: nothing moves.
  setQuietly(kFltFreq + 3, 0.3f);
  controls().freqKnobs[3]->setValue(0.3f);
  click(centre(controls().freqKnobs[3]).x, centre(controls().freqKnobs[3]).y, kLButton | kControl);
  EXPECT_EQ(get(kFltFreq + 3), 0.3f);
  EXPECT_TRUE(automated().empty());
}

TEST_F(BandKnobs, TouchingAKnobOfABypassedBandSwitchesItOn) {
  setQuietly(kFltType + 6, step(10, 14));
  CMyEditKnob* knob = controls().qKnobs[6];
  knob->setFLTType(10);
  click(centre(knob).x, centre(knob).y);
  EXPECT_EQ(get(kFltType + 6), step(3, 14));
  char line[64];
  std::snprintf(line, sizeof line, "automate 12 %g", static_cast<double>(step(3, 14)));
  // The press also opened (and the release closed) a drag on the Q.
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 12", line, "end 12", "begin 44", "end 44"}));
}

TEST_F(BandKnobs, TheRightButtonLocatesTheBandUntilItIsReleased) {
  CMyEditKnob* knob = controls().freqKnobs[4];
  const CPoint at = centre(knob);
  press(at.x, at.y, kRButton);
  EXPECT_EQ(plugin->getLocatedBand(), 4);
  release(at.x, at.y, kRButton);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  // Also when the press is the second of a double-click (which opens the
  // typed entry).
  press(at.x, at.y, kRButton | kDoubleClick);
  EXPECT_EQ(plugin->getLocatedBand(), 4);
  EXPECT_TRUE(knob->isEntryOpen());
  release(at.x, at.y, kRButton);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  // The right button on a gain knob locates nothing.
  press(centre(controls().gainKnobs[4]).x, centre(controls().gainKnobs[4]).y, kRButton);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
}

TEST_F(BandKnobs, HoverShowsTheBandInTheHeaderAndLeavingEndsTheLocate) {
  moveTo(5, 5, 0);
  const CPoint freq = centre(controls().freqKnobs[1]);
  moveTo(freq.x, freq.y, 0);
  EXPECT_TRUE(controls().header->isBandShown());
  EXPECT_EQ(controls().header->getBand(), 1);
  EXPECT_TRUE(editor->isBandFocused()) << "a frequency knob hands the plot the buttons";
  const CPoint gain = centre(controls().gainKnobs[1]);
  moveTo(5, 5, 0);
  moveTo(gain.x, gain.y, 0);
  EXPECT_FALSE(editor->isBandFocused());
  plugin->locateFreq(1);
  moveTo(5, 5, 0);
  EXPECT_FALSE(controls().header->isBandShown());
  EXPECT_EQ(plugin->getLocatedBand(), -1);
}

// A locate held by a press (or by Control over a handle) ends when the
// window closes or another client takes the pointer, as a release would:
// the effect plays the whole program again, also after the window is
// opened again.
TEST_F(BandKnobs, ClosingTheWindowOrLosingThePointerGrabEndsALocate) {
  setQuietly(kFltGain + 4, 0.5f);
  struct Case {
    const char* name;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"right press on a frequency knob",
       [&] {
         const CPoint at = centre(controls().freqKnobs[4]);
         press(at.x, at.y, kRButton);
       }},
      {"right press on a handle",
       [&] {
         const CPoint at = plotHandle(4);
         moveTo(at.x, at.y, 0);
         press(at.x, at.y, kRButton);
       }},
      {"Control over a handle",
       [&] {
         const CPoint at = plotHandle(4);
         moveTo(at.x, at.y, 0);
         screen()->setCurrentButtons(kControl);
         idleAfter(30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    ASSERT_EQ(plugin->getLocatedBand(), 4);
    editor->close();
    EXPECT_EQ(plugin->getLocatedBand(), -1);
    openWindow();
    showView(kChannelLeft);
    idleAfter(30);
    EXPECT_EQ(plugin->getLocatedBand(), -1);

    c.start();
    ASSERT_EQ(plugin->getLocatedBand(), 4);
    frame()->platformOnPointerGrabLost(screen()->currentButtons());
    EXPECT_EQ(plugin->getLocatedBand(), -1);
    // Control still held: the pointer is gone, so the idle step locates
    // nothing again.
    idleAfter(30);
    EXPECT_EQ(plugin->getLocatedBand(), -1);
    screen()->setCurrentButtons(0);
  }
}

}  // namespace
