// The editor's idle step on a test clock: the 25 ms gate, the zoom glide,
// the analyzer fade, the blinking, a clock that goes back, and changes
// made on other threads reaching the window, the engine's curves among them.
#include <cmath>
#include <cstring>
#include <thread>

#include "editions/arden/arden_editor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/design_hold.h"

namespace {

class EditorIdle : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    openWindow();
    idleAfter(1000);  // a first working step after the window opened
  }
};

TEST_F(EditorIdle, WorksOnlyWhenMoreThan24msPassed) {
  CPlot* plot = controls().plot;
  CHeader* header = controls().header;
  header->setSPANDrive(3.0f);  // starts the header's message clock at 0
  plot->setDirty(true);
  idleAfter(24);
  EXPECT_TRUE(plot->isDirty()) << "no redraw at 24 ms";
  EXPECT_EQ(header->getMessageClock(), 0);
  idleAfter(1);
  EXPECT_FALSE(plot->isDirty()) << "25 ms after the last step the window redraws";
  EXPECT_EQ(header->getMessageClock(), 25);
  // The gate counts from the last working step, not from the last call.
  idleAfter(20);
  idleAfter(4);
  EXPECT_EQ(header->getMessageClock(), 25);
  idleAfter(1);
  EXPECT_EQ(header->getMessageClock(), 50);
}

TEST_F(EditorIdle, AClockThatGoesBackStartsCountingAgain) {
  CHeader* header = controls().header;
  header->setSPANDrive(0.0f);
  ticks -= 60000;
  editor->idle();
  EXPECT_EQ(header->getMessageClock(), 0);
  idleAfter(24);
  EXPECT_EQ(header->getMessageClock(), 0);
  idleAfter(1);
  EXPECT_EQ(header->getMessageClock(), 25);
}

TEST_F(EditorIdle, AnalyzerFadeDimsTheCurvesWhileTheAnalyzerIsHovered) {
  CPlot* plot = controls().plot;
  set(kSPAN, step(1, 2));
  editor->mouseOverSPAN(true);
  // The counter climbs 4 per ms: the dimming starts at 500 (125 ms) and is
  // full at 1775.
  const int risingSteps[][2] = {{5, 255}, {1, 235}, {5, 135}, {6, 15}, {1, 0}, {5, 0}};
  for (const auto& [steps, dim] : risingSteps) {
    for (int i = 0; i < steps; ++i) idleAfter(25);
    EXPECT_EQ(plot->getDim(), dim);
  }
  // Without the pointer it falls 3 per ms: back at level 0 after 425 ms.
  editor->mouseOverSPAN(false);
  idleAfter(400);
  EXPECT_EQ(plot->getDim(), 255 - 15);
  idleAfter(25);
  EXPECT_EQ(plot->getDim(), 255);
  // With the analyzer off the hover does nothing.
  set(kSPAN, step(0, 2));
  editor->mouseOverSPAN(true);
  idleAfter(1000);
  EXPECT_EQ(plot->getDim(), 255);
  // Switching the analyzer on from the jog fades as if hovered.
  editor->mouseOverSPAN(false);
  editor->toggleSPAN();
  idleAfter(200);
  EXPECT_EQ(plot->getDim(), 255 - 60);
}

TEST_F(EditorIdle, AutoZoomGlidesTheShownZoomToPlotRange) {
  CPlot* plot = controls().plot;
  CJog* jog = controls().jog;
  set(kPlotRange, 0.0f);
  editor->presetChange();  // shows PlotRange at once
  ASSERT_EQ(plot->getZoom(), 0.0f);
  set(kAutoZoom, step(1, 2));
  // Every step recomputes the zoom; with every band off it is the closest.
  idleAfter(100);
  const float target = get(kPlotRange);
  ASSERT_EQ(target, 1.0f);
  EXPECT_EQ(plot->getZoom(), 0.5f) << "a 100 ms step closes half the gap";
  EXPECT_EQ(jog->getValue(), 0.5f);
  idleAfter(50);
  EXPECT_EQ(plot->getZoom(), 0.625f);
  idleAfter(201);
  EXPECT_EQ(plot->getZoom(), target) << "more than 200 ms shows PlotRange itself";
  EXPECT_EQ(jog->getValue(), target);
  // Without AutoZoom nothing glides: PlotRange shows at once.
  set(kAutoZoom, step(0, 2));
  set(kPlotRange, 0.2f);
  EXPECT_EQ(plot->getZoom(), 0.2f);
  idleAfter(100);
  EXPECT_EQ(plot->getZoom(), 0.2f);
}

TEST_F(EditorIdle, AutoZoomSwitchedOffMidGlideShowsPlotRange) {
  CPlot* plot = controls().plot;
  CJog* jog = controls().jog;
  set(kPlotRange, 0.0f);
  editor->presetChange();
  set(kAutoZoom, step(1, 2));
  idleAfter(100);
  ASSERT_EQ(plot->getZoom(), 0.5f) << "halfway";
  // As the preferences page's zoom row switches it off.
  editor->toggleAutoZoom(false);
  const float range = get(kPlotRange);
  EXPECT_EQ(plot->getZoom(), range);
  EXPECT_EQ(jog->getValue(), range);
  idleAfter(100);
  EXPECT_EQ(plot->getZoom(), range);
}

TEST_F(EditorIdle, ListenBlinksTheJogAndSoloBlinksTheStrip) {
  CJog* jog = controls().jog;
  CSoloist* soloist = controls().soloist;
  set(kListen, step(1, 3));
  set(kFltType, step(3, 14));
  set(kSolo, step(1, 256));
  const int jogPhase = jog->getBlinkPhase();
  const int soloPhase = soloist->getBlinkPhase();
  idleAfter(25);  // both flip at their first step
  EXPECT_NE(jog->getBlinkPhase(), jogPhase);
  EXPECT_NE(soloist->getBlinkPhase(), soloPhase);
  // Each flips again once 500 ms have passed since its last flip.
  for (int i = 0; i < 19; ++i) idleAfter(25);  // 475 ms
  EXPECT_NE(jog->getBlinkPhase(), jogPhase);
  EXPECT_NE(soloist->getBlinkPhase(), soloPhase);
  idleAfter(24);
  idleAfter(1);  // 500 ms: a working step
  EXPECT_EQ(jog->getBlinkPhase(), jogPhase);
  EXPECT_EQ(soloist->getBlinkPhase(), soloPhase);
  // Neither blinks while off.
  set(kListen, step(0, 3));
  set(kSolo, step(0, 256));
  const int stillJog = jog->getBlinkPhase();
  const int stillSolo = soloist->getBlinkPhase();
  idleAfter(2000);
  EXPECT_EQ(jog->getBlinkPhase(), stillJog);
  EXPECT_EQ(soloist->getBlinkPhase(), stillSolo);
}

TEST_F(EditorIdle, MetersAreMarkedAndThePlotRedrawsWhileTheAnalyzerRuns) {
  CMeter* meter = controls().meters[1];
  meter->setDirty(false);
  idleAfter(24);
  EXPECT_FALSE(meter->isDirty());
  idleAfter(1);
  EXPECT_TRUE(meter->isDirty()) << "every step marks the meters for the next redraw";
  set(kSPAN, step(1, 2));
  const int presented = screen()->getPresentCount();
  idleAfter(25);
  idleAfter(25);
  EXPECT_GT(screen()->getPresentCount(), presented);
}

TEST_F(EditorIdle, ChangesFromAnotherThreadReachTheWindowAtTheNextStep) {
  CJog* jog = controls().jog;
  CPlot* plot = controls().plot;
  std::thread host([&] {
    set(kPlotRange, 0.75f);
    editor->presetChange();
    editor->setMono(true);
  });
  host.join();
  EXPECT_NE(plot->getZoom(), 0.75f) << "another thread only marks the change";
  EXPECT_FALSE(jog->getMono());
  idleAfter(24);
  EXPECT_FALSE(jog->getMono());
  idleAfter(1);
  EXPECT_EQ(plot->getZoom(), 0.75f);
  EXPECT_EQ(jog->getValue(), 0.75f);
  EXPECT_TRUE(jog->getMono());
  // On the window's thread the window follows at once.
  editor->setMono(false);
  EXPECT_FALSE(jog->getMono());
}

// The curves of a change are made on the design thread after the window
// showed the change itself: the plot's copy of them changes at the next
// idle step, which redraws the plot.
class EditorCurves : public EditorTest {
 protected:
  Plugin* makePlugin() override {
    return new Plugin(&RecordingHost::callback, ObservedParts::edition(), &createArdenEditor);
  }
};

TEST_F(EditorCurves, CurvesMadeAfterTheirChangeShowAtTheNextStep) {
  set(kLinPhase, step(0, 2));
  set(kFltType + 3, step(kPeaking, 14));
  set(kFltFreq + 3, static_cast<float>(std::log10(50.0) / 3.0));  // 1 kHz
  set(kPlotRange, 0.0f);                                           // ±24 dB
  openWindow();
  idleAfter(1000);
  CPlot* plot = controls().plot;
  const float flat = plot->getOverallCurve(0)[237];

  DesignHold hold(static_cast<ObservedParts&>(plugin->engineParts()));
  hold.arm();
  std::thread([&] { effect()->setParameter(effect(), kFltGain + 3, 0.9f); }).join();
  ASSERT_TRUE(hold.waitUntilHeld());
  idleAfter(25);
  EXPECT_EQ(plot->getGainValue(3), 0.9f) << "the handle moved";
  EXPECT_EQ(plot->getOverallCurve(0)[237], flat) << "its curves are not made yet";
  hold.release();
  plugin->waitForDesigns();
  EXPECT_EQ(plot->getOverallCurve(0)[237], flat) << "the copy changes on the window's thread";

  // On the skirt of the peak, away from the band's handle: the new curve is
  // drawn where the flat one was not.
  const ResponseCurves& made = plugin->responseCurves();
  const int k = 237;
  ASSERT_GT(made.overall[0][k], 3.0f);
  const PlotGeometry& g = plot->getGeometry();
  auto darkAt = [&](float dB) {
    const CCoord y = g.curveY(dB, plot->getDBRange(), g.halfHeight() + 2);
    const CColor c = screen()->pixel(static_cast<int>(g.area().left) + k, static_cast<int>(y));
    return c.red + c.green + c.blue < 200;
  };
  EXPECT_TRUE(darkAt(flat));
  EXPECT_FALSE(darkAt(made.overall[0][k]));
  idleAfter(25);
  EXPECT_EQ(std::memcmp(plot->getOverallCurve(0), made.overall[0], sizeof made.overall[0]), 0);
  EXPECT_EQ(std::memcmp(plot->getBandCurves(0)[3], made.band[0][3], sizeof made.band[0][3]), 0);
  EXPECT_TRUE(darkAt(made.overall[0][k])) << "the plot is drawn again";
  EXPECT_FALSE(darkAt(flat));
}

}  // namespace
