// The band shape switch: the bypass strip, the shape list's geometry, what a
// click on it picks, cancelling it, the wheel and the hover.
#include "editor/my_frame.h"
#include "tests/editor/editor_fixture.h"

namespace {

class ShapeSwitch : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    setQuietly(kChannel, step(0, 3));
    openWindow();
    box = controls().typeSwitches[band];
    // The switch reports to the spy, which writes the shape as the editor does.
    spy.write = [this](CControl* c) { set(static_cast<VstInt32>(c->getTag()), c->getValue()); };
    box->setListener(&spy);
    show(3);
  }
  void show(int32_t t) {
    setQuietly(kFltType + band, step(t, 14));
    box->setValue(step(t, 14));
    spy.values.clear();
  }
  MyFrame* modalFrame() { return static_cast<MyFrame*>(frame()); }
  static constexpr int band = 2;  // the switch at 213, 248, 258, 271
  CMySwitch* box = nullptr;
  ValueSpy spy;
};

TEST_F(ShapeSwitch, TheLeftStripTogglesTheBypass) {
  click(213 + 12, 260);
  EXPECT_EQ(box->getStep(), 10);
  EXPECT_EQ(spy.values, std::vector<float>{step(10, 14)});
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 8", "end 8"}));
  click(213, 260);
  EXPECT_EQ(box->getStep(), 3);
  EXPECT_FALSE(box->isListOpen());
}

TEST_F(ShapeSwitch, TheListPutsTheCurrentShapeOverTheSwitch) {
  show(4);
  click(213 + 13, 260);
  ASSERT_TRUE(box->isListOpen());
  EXPECT_EQ(modalFrame()->getModal(), box);
  const auto rows = box->listRows();
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(rows[static_cast<size_t>(k)], CRect(224, 187 + 16 * k, 246, 203 + 16 * k)) << k;
  EXPECT_EQ(box->listBox(), CRect(223, 185, 248, 300));
  EXPECT_TRUE(spy.values.empty());
  // Drawn over the window: the box and each shape's frame.
  idleAfter(25);
  EXPECT_EQ(screen()->pixel(223, 185), CColor(34, 33, 33));
  EXPECT_EQ(screen()->pixel(247, 299), CColor(34, 33, 33));
  for (int k = 0; k < 7; ++k) {
    CRect cell = box->listRows()[static_cast<size_t>(k)];
    expectShown(screen(), 145 + band, CPoint(1, 16 * k + 1), cell.inset(1, 1));
  }
}

TEST_F(ShapeSwitch, ARowPicksItsShapeAndAPickSwitchesABypassedBandOn) {
  click(240, 260);
  click(230, 251 - 3 * 16 + 1 * 16 + 8);  // row 1 of a Peaking list
  EXPECT_FALSE(box->isListOpen());
  EXPECT_EQ(modalFrame()->getModal(), nullptr);
  EXPECT_EQ(spy.values, std::vector<float>{step(1, 14)});

  // A bypassed Peaking band: the pick keeps the bypass, then the band is
  // switched on.
  show(10);
  host.clear();
  click(240, 260);
  click(230, 251 - 3 * 16 + 1 * 16 + 8);
  EXPECT_EQ(spy.values, std::vector<float>{step(8, 14)});
  EXPECT_EQ(get(kFltType + band), step(1, 14));
}

TEST_F(ShapeSwitch, TheLineBetweenTwoRowsPicksOneShape) {
  click(240, 260);
  const CRect row2 = box->listRows()[2];
  click(230, row2.bottom);
  EXPECT_EQ(spy.values, std::vector<float>{step(3, 14)}) << "the lower row, written once";
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 8", "end 8"}));
}

TEST_F(ShapeSwitch, AClickOutsideTheListClosesItAndChangesNothing) {
  show(12);
  click(240, 260);
  host.clear();
  click(600, 450);  // on the solo strip's area: the list takes it
  EXPECT_FALSE(box->isListOpen());
  EXPECT_EQ(modalFrame()->getModal(), nullptr);
  EXPECT_TRUE(spy.values.empty());
  EXPECT_EQ(get(kFltType + band), step(12, 14)) << "a bypassed band stays bypassed";
  EXPECT_TRUE(traffic().empty());
  // The right button does not close it.
  click(240, 260);
  click(600, 450, kRButton);
  EXPECT_TRUE(box->isListOpen());
  EXPECT_FALSE(turnWheel(240, 260, 1.0f)) << "no wheel while the list is open";
  click(600, 450);
}

TEST_F(ShapeSwitch, TheWheelNeverCrossesTheBypass) {
  struct Case {
    int32_t from;
    float distance;
    int32_t to;
  };
  const Case cases[] = {{3, 1, 4}, {3, -1, 2}, {6, 1, 6}, {6, 3, 6}, {7, -1, 7},
                        {7, 2, 8}, {13, 1, 13}, {0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.distance));
    show(c.from);
    idleAfter(25);
    turnWheel(240, 260, c.distance);
    EXPECT_EQ(box->getStep(), c.to);
    EXPECT_EQ(spy.values.size(), c.from == c.to ? 0u : 1u);
  }
}

TEST_F(ShapeSwitch, HoverShowsTheBandInTheHeader) {
  moveTo(5, 5, 0);
  moveTo(240, 260, 0);
  EXPECT_TRUE(controls().header->isBandShown());
  EXPECT_EQ(controls().header->getBand(), band);
  EXPECT_FALSE(editor->isBandFocused());
  moveTo(5, 5, 0);
  EXPECT_FALSE(controls().header->isBandShown());
}

}  // namespace
