// The plot in VeloraArden's editor, driven as a user drives it, with the
// effect in a recording host: a dragged band is heard and automated, the
// latency mode reaches the host at once, the wheel's zoom becomes
// PlotRange, and the running analyzer repaints only the plot.
#include <cmath>
#include <vector>

#include "editor/latency_editor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/probe_view.h"

namespace {

class PlotInEditor : public EditorTest {
 protected:
  // The output level of a 1 kHz sine, in dB against the input, once settled
  // (the edits' designs handed over).
  double levelAt1k() {
    plugin->waitForDesigns();
    constexpr int kBlock = 512;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* in[] = {inL.data(), inR.data()};
    float* out[] = {outL.data(), outR.data()};
    double sum = 0;
    for (int block = 0; block < 40; ++block) {
      for (int i = 0; i < kBlock; ++i)
        inL[static_cast<size_t>(i)] = inR[static_cast<size_t>(i)] = static_cast<float>(
            0.1 * std::sin(2 * M_PI * 1000.0 * (phase++) / 44100.0));
      effect()->processReplacing(effect(), in, out, kBlock);
      if (block < 30) continue;
      for (float y : outL) sum += static_cast<double>(y) * static_cast<double>(y);
    }
    return 10 * std::log10(sum / (10 * kBlock) / 0.005);
  }
  std::vector<std::string> only(const char* kind) {
    std::vector<std::string> out;
    for (const std::string& line : traffic())
      if (line.rfind(kind, 0) == 0) out.push_back(line.substr(line.find(' ') + 1));
    return out;
  }
  int64_t phase = 0;
};

TEST_F(PlotInEditor, ADraggedBandIsHeardAndAutomated) {
  setQuietly(kLinPhase, step(0, 2));
  setQuietly(kChannel, step(0, 3));  // LEFT
  setQuietly(kPlotRange, 0.0f);      // ±24 dB
  setQuietly(kFltType + 3, step(kPeaking, 14));
  setQuietly(kFltFreq + 3, static_cast<float>(std::log10(50.0) / 3.0));  // 1 kHz
  setQuietly(kFltGain + 3, 0.5f);
  plugin->setLatencySettings(0);  // no delay: the sine comes out at once
  const double flat = levelAt1k();
  EXPECT_NEAR(flat, 0.0, 0.2);

  openWindow();
  CPlot* plot = controls().plot;
  const CRect& area = plot->getGeometry().area();
  const CPoint handle(area.left + static_cast<CCoord>(plot->getHandleX(3)), 99);
  host.clear();
  frame()->platformOnMouseMoved(handle, 0);
  ASSERT_EQ(plot->getActiveBand(), 3);
  frame()->platformOnMouseDown(handle, kLButton);
  frame()->platformOnMouseMoved(CPoint(handle.x, handle.y - 31), kLButton);
  frame()->platformOnMouseUp(CPoint(handle.x, handle.y - 31), 0);

  EXPECT_EQ(only("begin"), (std::vector<std::string>{"25", "57", "41"}));
  EXPECT_EQ(only("end"), (std::vector<std::string>{"25", "57", "41"}));
  const std::vector<std::string> automated = only("automate");
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].substr(0, 3), "57 ");
  EXPECT_NEAR(get(kFltGain + 3), 31.0f / 126.0f + 0.5f, 1e-6);
  EXPECT_GT(levelAt1k(), flat + 9.0) << "the band's boost is heard";
  EXPECT_EQ(controls().gainKnobs[3]->getValue(), get(kFltGain + 3));
}

// A right press on a handle locates at once: a quick drag before the next
// idle step moves the locate's level, never the band's gain, and the host
// hears of no edit; the release ends the locate at the next look at the
// buttons.
TEST_F(PlotInEditor, ARightPressOnAHandleLocatesAtOnceAndADragEditsNoGain) {
  setQuietly(kChannel, step(0, 3));
  setQuietly(kPlotRange, 0.0f);
  setQuietly(kFltType + 3, step(kPeaking, 14));
  setQuietly(kFltFreq + 3, static_cast<float>(std::log10(50.0) / 3.0));
  setQuietly(kFltGain + 3, 0.5f);
  openWindow();
  CPlot* plot = controls().plot;
  const float huntingGain = plugin->getHuntingGain();
  const CRect& area = plot->getGeometry().area();
  const CPoint handle(area.left + static_cast<CCoord>(plot->getHandleX(3)), 99);
  frame()->platformOnMouseMoved(handle, 0);
  ASSERT_EQ(plot->getActiveBand(), 3);
  host.clear();
  frame()->platformOnMouseDown(handle, kRButton);
  EXPECT_EQ(plugin->getLocatedBand(), 3);
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseLocating);
  for (CCoord dy : {-10, -25, -40}) frame()->platformOnMouseMoved(CPoint(handle.x, handle.y + dy), kRButton);
  EXPECT_EQ(get(kFltGain + 3), 0.5f);
  EXPECT_TRUE(only("automate").empty());
  EXPECT_NEAR(plugin->getHuntingGain(), huntingGain + 40.0f / 126.0f, 1e-5f);
  frame()->platformOnMouseUp(CPoint(handle.x, handle.y - 40), kRButton);
  screen()->setCurrentButtons(0);
  idleAfter(30);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseNormal);
}

TEST_F(PlotInEditor, ALatencyModeChosenOnThePreferencesPageReachesTheHostAtOnce) {
  openWindow();
  controls().plot->goToPrefs();
  const VstInt32 compensated = effect()->initialDelay;
  ASSERT_GT(compensated, 0);
  ASSERT_EQ(plugin->getLatencySettings(), 2);
  auto ioChanges = [&] {
    int n = 0;
    for (const RecordedCall& call : host.calls()) n += call.opcode == audioMasterIOChanged;
    host.clear();
    return n;
  };
  host.clear();
  const CPoint latencyRow(100, 160);
  const struct {
    int64_t mode;
    VstInt32 delay;
    int ioChanged;
  } clicks[] = {{0, 0, 1}, {1, 63, 1}, {2, compensated, 1}};
  for (const auto& c : clicks) {
    frame()->platformOnMouseDown(latencyRow, kLButton);
    EXPECT_EQ(plugin->getLatencySettings(), c.mode);
    EXPECT_EQ(effect()->initialDelay, c.delay);
    EXPECT_EQ(ioChanges(), c.ioChanged) << "mode " << c.mode;
  }
  // The same figure again is nothing new for the host.
  dynamic_cast<LatencyEditor&>(*editor).setLatencySettings(2);
  EXPECT_EQ(ioChanges(), 0);
}

TEST_F(PlotInEditor, TheWheelsZoomBecomesPlotRange) {
  openWindow();
  set(kPlotRange, 0.5f);
  controls().plot->setLCDScale(0.5f);
  frame()->platformOnWheel(CPoint(300, 150), kMouseWheelAxisY, 3.0f, 0);
  EXPECT_NEAR(controls().plot->getZoom(), 0.5f + 3 * 0.01302084f, 1e-6);
  EXPECT_EQ(get(kPlotRange), controls().plot->getZoom());
  EXPECT_EQ(controls().jog->getValue(), controls().plot->getZoom());
}

// Switched off while the info page is shown, the analyzer leaves the page
// still: it redraws when what it shows changes, not at the idle rate.
TEST_F(PlotInEditor, TheInfoPageStopsRedrawingWhenTheAnalyzerGoesOff) {
  openWindow();
  auto* onPlot = new ProbeView(CRect(300, 100, 302, 102), CColor(0, 0, 0, 0));
  frame()->addView(onPlot);
  set(kSPAN, step(1, 2));
  for (int i = 0; i < 10; ++i) idleAfter(25);
  ASSERT_GT(controls().plot->getAnalyzer().fadeLevel(), 0);
  editor->toggleInfo();
  editor->toggleInfo();
  ASSERT_TRUE(controls().plot->isInfoPage());
  set(kSPAN, step(0, 2));
  idleAfter(25);
  idleAfter(25);
  const int draws = onPlot->draws;
  for (int i = 0; i < 20; ++i) idleAfter(25);
  EXPECT_EQ(onPlot->draws, draws);
  // What the page shows changes: it redraws.
  set(kQUIL, step(1 - paramContToLong(get(kQUIL), 2), 2));  // a new latency
  idleAfter(25);
  EXPECT_GT(onPlot->draws, draws);
}

TEST_F(PlotInEditor, TheRunningAnalyzerRepaintsThePlotAndNothingElse) {
  openWindow();
  auto* elsewhere = new ProbeView(CRect(700, 2, 740, 12), CColor(0, 0, 0, 0));
  frame()->addView(elsewhere);
  set(kSPAN, step(1, 2));
  controls().plot->setSPAN(true);
  idleAfter(25);
  idleAfter(25);
  const int draws = elsewhere->draws;
  const int presents = screen()->getPresentCount();
  for (int i = 0; i < 20; ++i) idleAfter(25);
  EXPECT_GT(screen()->getPresentCount(), presents + 10);
  EXPECT_EQ(elsewhere->draws, draws);
  EXPECT_EQ(controls().plot->getAnalyzer().fadeLevel(), 255);
}

}  // namespace
