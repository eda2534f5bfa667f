// The meters, the solo strip, the info and reset areas, the on/off buttons
// and the resolution selector; and the two controls of the set that no
// window makes.
#include <cstring>

#include "editions/arden/arden_editor.h"
#include "editor/controls/filter_type.h"
#include "editor/controls/info_area.h"
#include "editor/controls/my_knob.h"
#include "editor/controls/reset_area.h"
#include "editor/controls/resolution_selector.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/canvas.h"

namespace {

// An editor whose engine levels the test chooses.
class FixedLevels : public Editor {
 public:
  explicit FixedLevels(Plugin* plugin) : Editor(plugin, ardenEditorEdition()) {}
  void getMeters(float* first, float* second) override {
    *first = levels[0];
    *second = levels[1];
  }
  void resetMeters() override { ++resets; }
  float levels[2] = {0.0f, 0.0f};
  int resets = 0;
};

using Meters = EditorTest;

TEST_F(Meters, ShowTheLevelInDecibelsOnItsColour) {
  FixedLevels levels(plugin);
  ASSERT_TRUE(levels.open(nullptr));
  struct Case {
    float level;
    const char* text;
    bool over;
  };
  const Case cases[] = {{1.0f, "+0.0", false},   {2.0f, "+6.0", true},
                        {0.001f, "-60.0", false}, {0.0f, " -oo ", false},
                        {0.00001f, " -oo ", false}, {NAN, " -oo ", false}};
  CMeter* right = levels.controls().meters[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The right meter shows the second level of the pair.
    levels.levels[0] = 0.5f;
    levels.levels[1] = c.level;
    EXPECT_EQ(CMeter::levelText(right->readLevel()), c.text);
    Canvas canvas(750, 200);
    right->draw(canvas.context);
    const CColor band = c.over ? CColor(229, 53, 5) : CColor(79, 79, 79);
    // The band fills the meter below its top row; the text's cells end at
    // its right edge on the same colour.
    EXPECT_EQ(canvas.at(511, 165), band);
    EXPECT_EQ(canvas.at(541, 173), band);
    EXPECT_EQ(canvas.at(511, 164).alpha, 0);
    EXPECT_EQ(canvas.at(542, 170).alpha, 0);
    const int start = 542 - 6 * static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(canvas.at(start - 1, 166), band);
  }
  // A click resets the levels; the right button does nothing.
  CFrame* window = levels.getFrame();
  EXPECT_EQ(window->platformOnMouseDown(CPoint(60, 170), kRButton), kMouseEventNotHandled);
  EXPECT_EQ(levels.resets, 0);
  window->platformOnMouseDown(CPoint(60, 170), kLButton);
  EXPECT_EQ(levels.resets, 1);
  levels.close();
}

TEST(MeterText, LevelsInDecibels) {
  EXPECT_EQ(CMeter::levelText(6.0206f), "+6.0");
  EXPECT_EQ(CMeter::levelText(-99.9f), "-99.9");
  EXPECT_EQ(CMeter::levelText(-100.0f), " -oo ");
  EXPECT_EQ(CMeter::levelText(INFINITY), "+inf");
}

class SmallControls : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    setQuietly(kChannel, step(2, 3));
    for (int b = 0; b < 8; ++b) setQuietly(kFltType + b, step(3, 14));
    setQuietly(kSolo, step(0, 256));
    openWindow();
    host.clear();
  }
};

TEST_F(SmallControls, SoloButtonsToggleTheirBandAndModifiedClicksClearAll) {
  CSoloist* strip = controls().soloist;
  EXPECT_EQ(strip->buttonRect(0), CRect(87, 465, 108, 486));
  EXPECT_EQ(strip->buttonRect(7), CRect(572, 465, 593, 486));
  click(87, 465);  // band 1, top-left corner
  EXPECT_EQ(get(kSolo), step(1, 256));
  strip->setValue(get(kSolo));
  click(226 + 21, 485);  // band 3, its right edge
  EXPECT_EQ(get(kSolo), step(5, 256));
  strip->setValue(get(kSolo));
  host.clear();
  click(130, 475);  // between buttons: nothing
  EXPECT_TRUE(traffic().empty());
  for (CButtonState clears : {kLButton | kShift, kRButton, kLButton | kDoubleClick,
                              kLButton | kControl, kLButton | kAlt, kLButton | kApple}) {
    SCOPED_TRACE(clears);
    setQuietly(kSolo, step(5, 256));
    strip->setValue(get(kSolo));
    click(130, 475, clears);  // anywhere, even between buttons
    EXPECT_EQ(strip->getMask(), 0);
    EXPECT_EQ(get(kSolo), step(0, 256));
  }
  EXPECT_EQ(press(130, 475, kMButton), kMouseEventNotHandled);
}

TEST_F(SmallControls, SoloedButtonsBlinkEvery500ms) {
  CSoloist* strip = controls().soloist;
  strip->setValue(step(0x24, 256));  // bands 3 and 6
  strip->animate(10000);
  ASSERT_EQ(strip->getBlinkPhase(), 1);
  strip->animate(10499);
  EXPECT_EQ(strip->getBlinkPhase(), 1);
  strip->animate(10500);
  EXPECT_EQ(strip->getBlinkPhase(), 0);
  strip->animate(11000);
  ASSERT_EQ(strip->getBlinkPhase(), 1);
  idleAfter(25);
  // Lit: the lower half of the image in the soloed buttons only.
  auto lit = [&](int b) {
    const CRect r = strip->buttonRect(b);
    expectShown(screen(), 161, CPoint(r.left - 79, 21), r);
  };
  lit(2);
  lit(5);
  expectShown(screen(), 161, CPoint(8, 0), strip->buttonRect(0));
}

TEST_F(SmallControls, ButtonsResetAndInfoAreasReportALeftClick) {
  // The on/off button toggles between the two steps' centres.
  CMyOnOffButton* quil = controls().quilButton;
  quil->setValue(0.6f);
  click(650, 270);
  EXPECT_EQ(quil->getValue(), 0.25f);
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 1", "automate 1 0.25", "end 1"}));
  click(650, 270);
  EXPECT_EQ(quil->getValue(), 0.75f);
  host.clear();
  // Reset areas report once (their tags are no parameters: the host sees
  // no gesture).
  ValueSpy spy;
  controls().resetAreas[2]->setListener(&spy);
  click(30, 350);
  EXPECT_EQ(spy.values.size(), 1u);
  // The info area moves the plot on: from the response page to the
  // preferences.
  click(620, 210);
  EXPECT_TRUE(controls().plot->isPrefsPage());
  // The right button: none of them.
  host.clear();
  for (CPoint at : {CPoint(650, 270), CPoint(30, 350), CPoint(620, 210), CPoint(600, 175)})
    EXPECT_EQ(press(at.x, at.y, kRButton), kMouseEventNotHandled) << at.x;
  EXPECT_TRUE(traffic().empty());
}

TEST_F(SmallControls, ResolutionSegmentsAcrossTheTop18Pixels) {
  CResolution* selector = controls().resolution;
  ValueSpy spy;
  selector->setListener(&spy);
  EXPECT_EQ(selector->segment(0), CRect(591, 169, 627, 187));
  EXPECT_EQ(selector->segment(2), CRect(663, 169, 699, 187));
  struct Case {
    CCoord x, y;
    int step;  // -1: no segment
  };
  const Case cases[] = {{591, 169, 0}, {627, 175, 0}, {628, 175, 1}, {663, 187, 1},
                        {664, 180, 2}, {698, 169, 2}, {600, 188, -1}, {650, 200, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    selector->setValue(step(1, 3));
    spy.values.clear();
    host.clear();
    click(c.x, c.y);
    // Every click brackets, a hit also reports.
    EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 4", "end 4"}));
    if (c.step < 0) {
      EXPECT_TRUE(spy.values.empty());
    } else {
      EXPECT_EQ(spy.values, std::vector<float>{step(c.step, 3)});
    }
  }
  // It shows the third of its image for its step.
  selector->setValue(step(2, 3));
  idleAfter(25);
  expectShown(screen(), 159, CPoint(0, 66), CRect(591, 169, 699, 202));
}

TEST(ControlSet, FilmStripKnobDragsWheelsAndResets) {
  CMyKnob knob(CRect(0, 0, 37, 36), nullptr, 7, 101, 36, nullptr, CPoint(0, 0));
  ValueSpy spy;
  knob.setListener(&spy);
  knob.setValue(0.0f);
  EXPECT_EQ(knob.onMouseDown(CPoint(10, 10), kLButton), kMouseEventHandled);
  knob.onMouseMoved(CPoint(10, 10 - 250), kLButton);
  EXPECT_NEAR(knob.getValue(), 0.5f, 1e-6f);
  knob.onMouseMoved(CPoint(10 + 1000, 10 - 250), kLButton);
  EXPECT_EQ(knob.getValue(), 1.0f);
  EXPECT_EQ(spy.values.size(), 2u);
  knob.onMouseUp(CPoint(0, 0), kLButton);
  knob.onWheel(CPoint(5, 5), -5.0f, kShift);
  EXPECT_NEAR(knob.getValue(), 0.995f, 1e-6f);
  knob.onMouseDown(CPoint(5, 5), kLButton | kControl);
  EXPECT_EQ(knob.getValue(), 0.5f);
}

TEST(ControlSet, FilterTypeDrawsEveryOtherBandOfItsImage) {
  // An image of 16-pixel bands, band i filled with grey level 10·i.
  auto* image = new CBitmap(20, 256);
  {
    auto* context = new CDrawContext(image);
    for (int i = 0; i < 16; ++i) {
      const auto g = static_cast<uint8_t>(10 * i);
      context->setFillColor(CColor(g, g, g));
      context->drawRect(CRect(0, 16 * i, 20, 16 * (i + 1)), kDrawFilled);
    }
    context->forget();
  }
  CFilterType shapes(CRect(0, 0, 20, 128), nullptr, image, 0);
  image->forget();
  Canvas canvas(20, 128);
  shapes.draw(canvas.context);
  for (int row = 0; row < 8; ++row) {
    const auto g = static_cast<uint8_t>(20 * row);
    EXPECT_EQ(canvas.at(10, 16 * row + 8), CColor(g, g, g)) << row;
  }
  EXPECT_EQ(shapes.onMouseDown(CPoint(5, 5), kLButton), kMouseEventNotHandled);
}

}  // namespace
