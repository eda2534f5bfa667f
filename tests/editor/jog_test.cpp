// The jog: where a press lands, the zoom drag, wheel and reset, what each
// sector of the ring does, the analyzer hover and how it draws its state.
#include "editor/controls/jog_geometry.h"
#include "tests/editor/editor_fixture.h"

namespace {

TEST(JogGeometry, AreasAroundTheCentre) {
  const CPoint centre = jogCentre(CRect(580, 30, 709, 152));
  ASSERT_EQ(centre, CPoint(645, 89));
  struct Case {
    CCoord x, y;
    JogArea area;
  };
  const Case cases[] = {
      {645, 89, JogArea::kCentre},
      {645, 49, JogArea::kCentre},    // 40 pixels up: the disk's edge
      {673.3, 117.3, JogArea::kNone}, // 1601.78 squared: past the disk
      {645, 48, JogArea::kNone},      // between disk and ring
      {645, 43, JogArea::kLink},      // straight up, the ring's inner edge
      {645, 28, JogArea::kLink},      // its outer edge
      {645, 27, JogArea::kNone},      // beyond the ring
      {630, 44, JogArea::kLink},      // ratio 3
      {625, 44, JogArea::kNone},      // ratio 2.25: between LINK and left
      {605, 49, JogArea::kLeft},      // ratio 1
      {595, 79, JogArea::kNone},      // ratio 0.2: below the left sector
      {685, 49, JogArea::kRight},
      {605, 129, JogArea::kAnalyzer},
      {685, 129, JogArea::kMatrix},
      {625, 134, JogArea::kAnalyzer}, // ratio 2.25 below: still the analyzer
      {645, 135, JogArea::kNone},     // straight down: no sector
  };
  for (const Case& c : cases)
    EXPECT_EQ(jogAreaAt(centre, CPoint(c.x, c.y)), c.area) << c.x << "," << c.y;

  // A jog placed 7 pixels lower measures from 7 pixels lower.
  const CPoint lower = jogCentre(CRect(580, 37, 709, 159));
  EXPECT_EQ(lower, CPoint(645, 96));
  EXPECT_EQ(jogAreaAt(lower, CPoint(645, 56)), JogArea::kCentre);
  EXPECT_EQ(jogAreaAt(lower, CPoint(645, 55)), JogArea::kNone);
  EXPECT_EQ(jogAreaAt(lower, CPoint(645, 50)), JogArea::kLink);
  EXPECT_EQ(jogAreaAt(lower, CPoint(645, 158)), JogArea::kNone);
}

TEST(JogGeometry, IndicatorArcEndsAndTop) {
  EXPECT_EQ(jogIndicatorOffset(0), CPoint(35, 64));
  EXPECT_EQ(jogIndicatorOffset(50), CPoint(51, 25));
  EXPECT_EQ(jogIndicatorOffset(100), CPoint(68, 64));
  // Steps outside the arc take its ends.
  EXPECT_EQ(jogIndicatorOffset(-3), CPoint(35, 64));
  EXPECT_EQ(jogIndicatorOffset(101), CPoint(68, 64));
}

class Jog : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    setQuietly(kChannel, step(0, 3));
    setQuietly(kPlotRange, 0.0f);
    setQuietly(kSPAN, step(0, 2));
    setQuietly(kListen, step(0, 3));
    setQuietly(kLRMS, step(0, 2));
    openWindow();
    jog = controls().jog;
    host.clear();
  }
  // Points on the ring's sectors and the disk.
  static constexpr CPoint kCentre{645, 89}, kLeft{605, 49}, kRight{685, 49}, kLink{645, 35},
      kAnalyzer{605, 129}, kMatrix{685, 129};
  void clickAt(CPoint at, CButtonState buttons = kLButton) { click(at.x, at.y, buttons); }
  CJog* jog = nullptr;
};

TEST_F(Jog, DraggingTheDiskZoomsInAGestureForEachStep) {
  std::vector<std::string> told;
  auto toldNow = [&] {
    const std::vector<std::string> g = hostGesture(kPlotRange, get(kPlotRange));
    told.insert(told.end(), g.begin(), g.end());
  };
  press(645, 89);
  moveTo(645, 89 - 150);
  EXPECT_NEAR(get(kPlotRange), 0.5f, 1e-6f);
  EXPECT_EQ(controls().plot->getZoom(), get(kPlotRange));
  toldNow();
  // Shift takes over at the next move and goes five times slower.
  moveTo(645 + 30, 89 - 150, kLButton | kShift);
  EXPECT_NEAR(get(kPlotRange), 0.6f, 1e-6f);
  toldNow();
  moveTo(645 + 60, 89 - 150, kLButton | kShift);
  EXPECT_NEAR(get(kPlotRange), 0.62f, 1e-6f);
  toldNow();
  release(645 + 60, 89 - 150);
  EXPECT_EQ(traffic(), told) << "the host holds each zoom the drag set";
}

TEST_F(Jog, WheelAndControlClick) {
  jog->setValue(0.3f);
  EXPECT_TRUE(turnWheel(600, 100, 2.0f));
  EXPECT_NEAR(get(kPlotRange), 0.32f, 1e-6f);
  turnWheel(600, 100, -10.0f, kShift);
  EXPECT_NEAR(get(kPlotRange), 0.31f, 1e-6f);
  turnWheel(600, 100, -50.0f);
  EXPECT_EQ(get(kPlotRange), 0.0f);
  // Control-click anywhere on the jog: the middle zoom.
  clickAt(kLink, kLButton | kControl);
  EXPECT_EQ(get(kPlotRange), 0.5f);
  EXPECT_EQ(get(kChannel), step(0, 3)) << "the sector under it does nothing";
}

TEST_F(Jog, ARightPressOnTheDiskIsNotHandledAndOpensNothing) {
  jog->setValue(0.4f);
  EXPECT_EQ(press(645, 89, kRButton), kMouseEventNotHandled);
  moveTo(645, 20, kRButton | kLButton);
  release(645, 20, kRButton);
  EXPECT_EQ(jog->getValue(), 0.4f);
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Jog, SidesChooseTheViewAndListenWithTheRightButtonOrAlt) {
  clickAt(kRight);
  EXPECT_EQ(traffic(), hostGesture(kChannel, step(1, 3)));
  EXPECT_EQ(get(kChannel), step(1, 3));
  jog->setChannel(2);
  // Right button on the left side: listen to the left, view LEFT.
  clickAt(kLeft, kRButton);
  EXPECT_EQ(jog->getListen(), 1);
  EXPECT_EQ(jog->getBlinkPhase(), 1);
  EXPECT_EQ(get(kListen), step(1, 3));
  EXPECT_EQ(get(kChannel), step(0, 3));
  jog->setChannel(1);
  // Alt on the other side moves the listening over.
  clickAt(kRight, kLButton | kAlt);
  EXPECT_EQ(jog->getListen(), 2);
  EXPECT_EQ(get(kListen), step(2, 3));
  jog->setChannel(2);
  // A plain click on the listening side ends it.
  clickAt(kRight);
  EXPECT_EQ(jog->getListen(), 0);
  EXPECT_EQ(get(kListen), step(0, 3));
  // In LINK a side changes Listen only.
  clickAt(kLink);
  EXPECT_EQ(get(kChannel), step(2, 3));
  jog->setChannel(3);
  host.clear();
  clickAt(kLeft, kRButton);
  EXPECT_EQ(get(kListen), step(1, 3));
  EXPECT_EQ(get(kChannel), step(2, 3));
  EXPECT_EQ(traffic(), hostGesture(kListen, step(1, 3)));
  // LINK again leaves LINK for LEFT.
  clickAt(kLink);
  EXPECT_EQ(get(kChannel), step(0, 3));
}

TEST_F(Jog, AnalyzerAndMatrixSectors) {
  clickAt(kAnalyzer);
  EXPECT_TRUE(jog->getSPAN());
  EXPECT_EQ(get(kSPAN), step(1, 2));
  clickAt(kAnalyzer, kRButton);
  EXPECT_TRUE(controls().plot->isPrefsPage());
  EXPECT_TRUE(jog->getSPAN()) << "the right button only opens the preferences";
  clickAt(kMatrix);
  EXPECT_TRUE(jog->getMatrix());
  EXPECT_EQ(get(kLRMS), step(1, 2));
}

TEST_F(Jog, MonoLeavesOnlyTheDiskAndTheAnalyzer) {
  jog->setMono(true);
  for (CPoint at : {kLeft, kRight, kLink, kMatrix}) clickAt(at, kLButton | kAlt);
  EXPECT_EQ(get(kChannel), step(0, 3));
  EXPECT_EQ(get(kListen), step(0, 3));
  EXPECT_EQ(get(kLRMS), step(0, 2));
  EXPECT_TRUE(traffic().empty());
  clickAt(kAnalyzer);
  EXPECT_EQ(get(kSPAN), step(1, 2));
  turnWheel(645, 89, 1.0f);
  EXPECT_NEAR(get(kPlotRange), 0.01f, 1e-6f);
}

TEST_F(Jog, HoveringTheAnalyzerSectorBringsTheAnalyzerForward) {
  setQuietly(kSPAN, step(1, 2));
  jog->setSPAN(true);
  moveTo(5, 5, 0);
  moveTo(kAnalyzer.x, kAnalyzer.y, 0);
  idleAfter(500);
  EXPECT_EQ(controls().plot->getDim(), 0) << "the curves fully dimmed";
  // Elsewhere on the jog the curves come back.
  moveTo(kCentre.x, kCentre.y, 0);
  idleAfter(600);
  EXPECT_EQ(controls().plot->getDim(), 255);
  // Entering straight onto the sector counts too; leaving the jog ends it.
  moveTo(5, 5, 0);
  moveTo(kAnalyzer.x, kAnalyzer.y, 0);
  idleAfter(500);
  EXPECT_EQ(controls().plot->getDim(), 0);
  moveTo(5, 5, 0);
  idleAfter(600);
  EXPECT_EQ(controls().plot->getDim(), 255);
}

TEST_F(Jog, DrawsItsStateFromTheImages) {
  jog->setValue(0.5f);
  jog->setChannel(1);
  jog->setMatrix(true);
  jog->setSPAN(true);
  idleAfter(25);
  const CPoint indicator = jogIndicatorOffset(50);
  expectShown(screen(), 134, CPoint(0, 27 * 50),
              CRect(CPoint(580 + indicator.x, 30 + indicator.y), CPoint(27, 27)));
  expectShown(screen(), 130, CPoint(0, 74 + 37), CRect(580, 30, 618, 67));  // M/S, shown
  expectShown(screen(), 131, CPoint(0, 74), CRect(671, 30, 709, 67));       // M/S, not shown
  expectShown(screen(), 132, CPoint(0, 0), CRect(582, 115, 620, 152));
  expectShown(screen(), 133, CPoint(0, 0), CRect(671, 115, 709, 152));
  // Listening to the right blinks its area.
  jog->setListen(2);
  jog->blink(ticks + 1000);
  ASSERT_EQ(jog->getBlinkPhase(), 1);
  idleAfter(25);
  expectShown(screen(), 131, CPoint(0, 185), CRect(671, 30, 709, 67));
  // Mono covers the top and shows both areas' mono look.
  jog->setMono(true);
  idleAfter(25);
  expectShown(screen(), 130, CPoint(0, 222), CRect(580, 30, 618, 67));
  expectShown(screen(), 131, CPoint(0, 222), CRect(671, 30, 709, 67));
  expectShown(screen(), 162, CPoint(0, 0), CRect(621, 30, 669, 51));
}

}  // namespace
