// The window following the engine: which controls each parameter change
// moves and marks in each channel view, the switch of view, program
// changes and chunk restores, changes that arrive while the window opens,
// and host automation from another thread while the window idles.
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "editions/arden/arden_editor.h"
#include "editions/brisk/brisk_edition.h"
#include "editions/cove/cove_edition.h"
#include "editor/controls/info_area.h"
#include "editor/controls/reset_area.h"
#include "editor/controls/resolution_selector.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/audio_helpers.h"

namespace {

using Names = std::set<std::string>;
// What the window shows of a parameter, as a parameter value.
using Shows = std::function<float(const EditorControls&)>;

// Every control of the window by a short name: "freq3" is band 3's
// frequency knob, "switch3" its shape switch.
std::map<const CView*, std::string> controlNames(const EditorControls& c) {
  std::map<const CView*, std::string> names{
      {c.jog, "jog"},         {c.outputKnob, "output"}, {c.quilButton, "quil"},
      {c.header, "header"},   {c.plot, "plot"},         {c.linPhaseButton, "linphase"},
      {c.info, "info"},       {c.powerButton, "power"}, {c.resolution, "resolution"},
      {c.soloist, "soloist"}, {c.meters[0], "meter1"},  {c.meters[1], "meter2"}};
  for (size_t i = 0; i < 8; ++i) {
    const std::string band = std::to_string(i + 1);
    names[c.freqKnobs[i]] = "freq" + band;
    names[c.gainKnobs[i]] = "gain" + band;
    names[c.qKnobs[i]] = "q" + band;
    names[c.typeSwitches[i]] = "switch" + band;
  }
  for (size_t i = 0; i < 4; ++i) names[c.resetAreas[i]] = "reset" + std::to_string(i + 1);
  return names;
}

bool isOn(float v) { return paramContToLong(v, 2) == 1; }

class EditorMirror : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    set(kAutoZoom, step(0, 2));
    // Band changes without the linear-phase kernel: quicker, and the window
    // shows the same.
    set(kLinPhase, step(0, 2));
    openWindow();
  }
  void view(long channel) { set(kChannel, step(static_cast<int32_t>(channel - 1), 3)); }

  // Marks every control as drawn.
  void drawn() {
    for (long i = 0; i < frame()->getNbViews(); ++i) frame()->getView(i)->setDirty(false);
  }
  // The controls marked for redrawing since drawn().
  Names dirty() {
    Names out;
    for (const auto& [view, name] : controlNames(controls()))
      if (view && view->isDirty()) out.insert(name);
    return out;
  }

  // Every control shows the current parameters of the shown set.
  void expectWindowShowsParameters() {
    const EditorControls& c = controls();
    const long ch = paramContToLong(get(kChannel), 3) + 1;
    const int32_t s = ch == kChannelRight ? 8 : 0;
    EXPECT_EQ(c.powerButton->getValue(), get(kPower));
    EXPECT_EQ(c.plot->getPower(), isOn(get(kPower)));
    EXPECT_EQ(c.quilButton->getValue(), get(kQUIL));
    EXPECT_EQ(c.jog->getMatrix(), isOn(get(kLRMS)));
    EXPECT_EQ(c.header->getMS(), isOn(get(kLRMS)));
    EXPECT_EQ(c.linPhaseButton->getValue(), get(kLinPhase));
    EXPECT_EQ(c.resolution->getValue(), get(kResolution));
    EXPECT_EQ(c.outputKnob->getValue(), get(kOutput));
    EXPECT_EQ(c.header->getValue(), get(kOutput));
    EXPECT_EQ(c.jog->getValue(), get(kPlotRange));
    EXPECT_EQ(c.plot->getZoom(), get(kPlotRange));
    EXPECT_EQ(c.jog->getChannel(), ch);
    EXPECT_EQ(c.header->getChannel(), ch);
    EXPECT_EQ(c.plot->getChannel(), ch);
    EXPECT_EQ(c.jog->getSPAN(), isOn(get(kSPAN)));
    EXPECT_EQ(c.plot->getSPAN(), isOn(get(kSPAN)));
    EXPECT_EQ(c.soloist->getMask(), paramContToLong(get(kSolo), 256));
    EXPECT_EQ(c.plot->getSolo(), paramContToLong(get(kSolo), 256));
    EXPECT_EQ(c.plot->getAutoZoom(), isOn(get(kAutoZoom)));
    EXPECT_EQ(c.jog->getListen(), paramContToLong(get(kListen), 3));
    auto steps16 = [this](int32_t index) { return paramContToLong(get(index), 16); };
    EXPECT_EQ(c.plot->getAnalyzer().colorIndex(), steps16(kSPANColor));
    EXPECT_EQ(c.plot->getSPANSpeed(), steps16(kSPANSpeed));
    EXPECT_EQ(c.plot->getSPANMode(), steps16(kSPANMode));
    EXPECT_EQ(c.plot->getAnalyzer().holdIndex(), steps16(kSPANHold));
    EXPECT_EQ(c.plot->getSPANWeight(), steps16(kSPANResp));
    EXPECT_EQ(c.plot->getAnalyzer().getBarWidth(), steps16(kSPANWidth));
    EXPECT_EQ(c.plot->getSPANOrder(), steps16(kSPANFilter));
    EXPECT_FLOAT_EQ(c.plot->getAnalyzer().drive(), 36.0f * get(kSPANDrive) - 12.0f);
    for (int b = 0; b < 8; ++b) {
      SCOPED_TRACE("band " + std::to_string(b + 1));
      const auto i = static_cast<size_t>(b);
      const int32_t shape = paramContToLong(get(kFltType + s + b), 14);
      const std::pair<CMyEditKnob*, int32_t> knobs[] = {
          {c.freqKnobs[i], kFltFreq}, {c.gainKnobs[i], kFltGain}, {c.qKnobs[i], kFltQ}};
      for (const auto& [knob, base] : knobs) {
        EXPECT_EQ(knob->getValue(), get(base + s + b)) << base;
        EXPECT_EQ(knob->getFLTType(), shape) << base;
        EXPECT_EQ(knob->getChannel(), ch) << base;
      }
      EXPECT_EQ(c.typeSwitches[i]->getValue(), get(kFltType + s + b));
      EXPECT_EQ(c.plot->getFreqValue(b), get(kFltFreq + s + b));
      EXPECT_EQ(c.plot->getGainValue(b), get(kFltGain + s + b));
      EXPECT_EQ(c.plot->getQValue(b), get(kFltQ + s + b));
      EXPECT_EQ(c.plot->getFLTType(b), shape);
      EXPECT_EQ(c.plot->isBandOn(b), shape <= 6);
    }
  }

  // Sets every parameter the window shows to a value of its own, different
  // for each variant, with the channel view last.
  void setEverything(int variant, long channel) {
    const auto k = static_cast<float>(variant);
    const int32_t flip = variant % 2;
    set(kLinPhase, step(0, 2));
    set(kPower, step(flip, 2));
    set(kLRMS, step(1 - flip, 2));
    set(kOutput, 0.3f + 0.1f * k);
    for (int b = 0; b < 16; ++b) {
      set(kFltType + b, step((b + variant) % 14, 14));
      set(kFltFreq + b, 0.05f * static_cast<float>(b) + 0.01f * k);
      set(kFltQ + b, 0.9f - 0.05f * static_cast<float>(b) - 0.01f * k);
      set(kFltGain + b, 0.2f + 0.03f * static_cast<float>(b) + 0.01f * k);
    }
    set(kPlotRange, 0.2f + 0.1f * k);
    set(kSPAN, step(flip, 2));
    set(kSolo, step(variant + 1, 256));
    set(kListen, step(variant % 3, 3));
    // The processing path last: the band values above change no kernel.
    set(kQUIL, step(flip, 2));
    set(kLinPhase, step(flip, 2));
    set(kResolution, step(variant % 3, 3));
    view(channel);
  }
};

// Which controls a parameter change marks, and what it shows, in each view.
TEST_F(EditorMirror, EachParameterMovesAndMarksItsControlsInEachView) {
  struct Row {
    int32_t index;
    float value;
    Names marked;
    // What the window shows of the value afterwards (null: nothing).
    Shows shows;
  };
  auto knob = [](const std::array<CMyEditKnob*, 8>& row, size_t b) -> Shows {
    return [&row, b](const EditorControls&) { return row[b]->getValue(); };
  };
  const EditorControls& c = controls();
  const std::vector<Row> fixed = {
      {kPower, step(1, 2), {"power", "plot"}, [](auto& w) { return w.powerButton->getValue(); }},
      {kQUIL, step(1, 2), {"quil", "plot"}, [](auto& w) { return w.quilButton->getValue(); }},
      {kLRMS, step(0, 2), {"jog", "header", "plot"},
       [](auto& w) { return step(w.jog->getMatrix() ? 1 : 0, 2); }},
      {kLinPhase, step(1, 2), {"linphase", "plot"},
       [](auto& w) { return w.linPhaseButton->getValue(); }},
      {kResolution, step(2, 3), {"resolution", "plot"},
       [](auto& w) { return w.resolution->getValue(); }},
      {kOutput, 0.8f, {"output", "header"}, [](auto& w) { return w.outputKnob->getValue(); }},
      {kPlotRange, 0.35f, {"jog", "plot"}, [](auto& w) { return w.plot->getZoom(); }},
      {kSPAN, step(1, 2), {"jog", "plot"}, [](auto& w) { return step(w.jog->getSPAN() ? 1 : 0, 2); }},
      {kSPANType, step(1, 2), {}, nullptr},
      {kSolo, step(6, 256), {"soloist", "plot"},
       [](auto& w) { return step(static_cast<int32_t>(w.plot->getSolo()), 256); }},
      {kAutoZoom, step(1, 2), {"plot"},
       [](auto& w) { return step(w.plot->getAutoZoom() ? 1 : 0, 2); }},
      {kListen, step(2, 3), {"jog"},
       [](auto& w) { return step(static_cast<int32_t>(w.jog->getListen()), 3); }},
  };
  for (long ch : {kChannelLeft, kChannelRight, kChannelLink}) {
    SCOPED_TRACE("view " + std::to_string(ch));
    std::vector<Row> rows = fixed;
    // Band 3's shape and band 2, 6 and 8's values in both sets.
    for (int set = 0; set < 2; ++set) {
      const bool typeShown = set == 0 ? ch != kChannelRight : ch != kChannelLeft;
      const bool valueShown = set == (ch == kChannelRight ? 1 : 0);
      rows.push_back({kFltType + 8 * set + 2, step(12, 14),
                      typeShown ? Names{"switch3", "freq3", "gain3", "q3", "plot"} : Names{},
                      typeShown ? Shows([](auto& w) { return w.typeSwitches[2]->getValue(); })
                                : nullptr});
      rows.push_back({kFltFreq + 8 * set + 1, 0.61f,
                      valueShown ? Names{"freq2", "plot"} : Names{"plot"},
                      valueShown ? knob(c.freqKnobs, 1) : nullptr});
      rows.push_back({kFltQ + 8 * set + 5, 0.27f, valueShown ? Names{"q6", "plot"} : Names{"plot"},
                      valueShown ? knob(c.qKnobs, 5) : nullptr});
      rows.push_back({kFltGain + 8 * set + 7, 0.73f,
                      valueShown ? Names{"gain8", "plot"} : Names{"plot"},
                      valueShown ? knob(c.gainKnobs, 7) : nullptr});
    }
    for (int32_t index = kFirstDummy; index < kParameterCount; ++index)
      rows.push_back({index, 0.5f, {}, nullptr});

    setEverything(0, ch);
    for (const Row& row : rows) {
      SCOPED_TRACE("parameter " + std::to_string(row.index));
      const float before = row.shows ? row.shows(c) : 0.0f;
      const float previous = get(row.index);
      const float zoom = get(kPlotRange);
      drawn();
      set(row.index, row.value);
      EXPECT_EQ(dirty(), row.marked);
      if (row.shows) {
        EXPECT_NE(before, row.value) << "the row must change what is shown";
        EXPECT_EQ(row.shows(c), row.value);
      }
      // Back to the state every row starts from (AutoZoom moves the zoom).
      set(row.index, previous);
      set(kPlotRange, zoom);
    }
    // The band knobs that do not show a changed set keep their values.
    setEverything(0, ch);
    const float shownFreq = c.freqKnobs[1]->getValue();
    set(ch == kChannelRight ? kFltFreq + 1 : kFltFreq + 9, 0.99f);
    EXPECT_EQ(c.freqKnobs[1]->getValue(), shownFreq);
  }

  // The analyzer settings reach the plot alone, which redraws as it needs.
  auto steps16 = [](long i) { return step(static_cast<int32_t>(i), 16); };
  const std::pair<int32_t, Shows> analyzerSettings[] = {
      {kSPANColor, [&](auto& w) { return steps16(w.plot->getAnalyzer().colorIndex()); }},
      {kSPANSpeed, [&](auto& w) { return steps16(w.plot->getSPANSpeed()); }},
      {kSPANMode, [&](auto& w) { return steps16(w.plot->getSPANMode()); }},
      {kSPANHold, [&](auto& w) { return steps16(w.plot->getAnalyzer().holdIndex()); }},
      {kSPANResp, [&](auto& w) { return steps16(w.plot->getSPANWeight()); }},
      {kSPANWidth, [&](auto& w) { return steps16(w.plot->getAnalyzer().getBarWidth()); }},
      {kSPANFilter, [&](auto& w) { return steps16(w.plot->getSPANOrder()); }},
      {kSPANDrive, [](auto& w) { return (w.plot->getAnalyzer().drive() + 12.0f) / 36.0f; }},
  };
  int32_t next = 1;
  for (const auto& [index, shows] : analyzerSettings) {
    SCOPED_TRACE("analyzer setting " + std::to_string(index));
    const float value = index == kSPANDrive ? 0.75f : step(next++ % 3 + 1, 16);
    set(index, 0.0f);
    ASSERT_NE(shows(c), value);
    drawn();
    set(index, value);
    const Names marked = dirty();
    EXPECT_TRUE(marked.empty() || marked == Names{"plot"});
    EXPECT_EQ(shows(c), value);
  }
}

TEST_F(EditorMirror, PlotRangeWaitsForTheGlideWhileAutoZoomIsOn) {
  set(kPlotRange, 0.3f);
  set(kAutoZoom, step(1, 2));
  // Turning AutoZoom on computed the zoom at once (every band off: the
  // closest) without showing it: the glide shows it.
  EXPECT_EQ(get(kPlotRange), 1.0f);
  EXPECT_EQ(controls().plot->getZoom(), 0.3f);
  EXPECT_TRUE(controls().plot->getAutoZoom());
  drawn();
  set(kPlotRange, 0.6f);
  EXPECT_EQ(controls().plot->getZoom(), 0.3f);
  EXPECT_EQ(controls().jog->getValue(), 0.3f);
  EXPECT_TRUE(dirty().empty());
  idleAfter(300);
  EXPECT_NE(controls().plot->getZoom(), 0.3f) << "the glide moves the zoom";
}

TEST_F(EditorMirror, ASwitchOfViewShowsTheOtherSetInEveryBandControl) {
  setEverything(2, kChannelLeft);
  // The second set differs from the first everywhere.
  for (int b = 0; b < 8; ++b) {
    set(kFltType + 8 + b, step((b + 5) % 14, 14));
    set(kFltFreq + 8 + b, 0.97f - 0.02f * static_cast<float>(b));
  }
  for (long ch : {kChannelRight, kChannelLink, kChannelRight, kChannelLeft}) {
    SCOPED_TRACE("view " + std::to_string(ch));
    view(ch);
    expectWindowShowsParameters();
  }
}

TEST_F(EditorMirror, AProgramChangeOrAChunkRestoreShowsInEveryControl) {
  plugin->setPresetNo(1);
  setEverything(1, kChannelRight);
  plugin->setPresetNo(2);
  setEverything(2, kChannelLink);
  // A program change on the window's thread shows at once.
  plugin->setPresetNo(1);
  expectWindowShowsParameters();
  // From another thread it shows at the next idle step.
  std::thread([&] { plugin->setPresetNo(2); }).join();
  EXPECT_NE(controls().outputKnob->getValue(), get(kOutput)) << "only marked so far";
  idleAfter(25);
  expectWindowShowsParameters();

  // A bank restored by the host from another thread.
  void* data = nullptr;
  const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  setEverything(3, kChannelLeft);
  std::thread([&] {
    EXPECT_EQ(dispatch(effSetChunk, 0, size, bank.data()), 0);
  }).join();
  EXPECT_EQ(get(kOutput), 0.5f) << "the bank's program 2 is back";
  EXPECT_NE(controls().outputKnob->getValue(), get(kOutput));
  idleAfter(25);
  expectWindowShowsParameters();
}

// The engine that reads a parameter for the window can run a change from
// another thread in the middle of open.
class HookedPlugin : public Plugin {
 public:
  using Plugin::Plugin;
  float getParameter(VstInt32 index) override {
    if (hook && index == hookIndex) std::exchange(hook, nullptr)();
    return Plugin::getParameter(index);
  }
  std::function<void()> hook;
  VstInt32 hookIndex = -1;
};

class EditorOpening : public EditorTest {
 protected:
  Plugin* makePlugin() override {
    return new HookedPlugin(&RecordingHost::callback, ardenEdition(), &createArdenEditor);
  }
};

TEST_F(EditorOpening, ChangesWhileTheWindowIsBuiltShowOnceItIsOpen) {
  set(kOutput, 0.25f);
  set(kFltGain + 3, 0.3f);
  auto* hooked = static_cast<HookedPlugin*>(plugin);
  // The last band value open reads: the output level and band 4's gain were
  // read before it.
  hooked->hookIndex = kFltQ + 7;
  hooked->hook = [this] {
    std::thread([this] {
      set(kOutput, 0.75f);
      set(kFltGain + 3, 0.6f);
    }).join();
  };
  openWindow();
  EXPECT_EQ(hooked->hook, nullptr) << "the change ran during open";
  idleAfter(25);
  EXPECT_EQ(controls().outputKnob->getValue(), 0.75f);
  EXPECT_EQ(controls().header->getValue(), 0.75f);
  EXPECT_EQ(controls().gainKnobs[3]->getValue(), 0.6f);
  EXPECT_EQ(controls().plot->getGainValue(3), 0.6f);
}

TEST_F(EditorMirror, WithoutAWindowNothingIsShownAndOpenLoadsTheLatest) {
  dispatch(effEditClose);
  set(kOutput, 0.125f);  // the mirror has no controls to reach
  std::thread([&] { set(kFltFreq, 0.875f); }).join();
  idleAfter(25);
  openWindow();
  EXPECT_EQ(controls().outputKnob->getValue(), 0.125f);
  EXPECT_EQ(controls().freqKnobs[0]->getValue(), 0.875f);
}

// VeloraCove has no linear phase: LinPhase leaves its window alone, and
// Resolution, without a selector, only redraws the plot.  VeloraBrisk shows
// LinPhase and, without a selector, redraws the plot for Resolution.
template <Plugin* (*create)(audioMasterCallback)>
class EditionMirror : public EditorTest {
 protected:
  Plugin* makePlugin() override { return create(&RecordingHost::callback); }
  void SetUp() override {
    EditorTest::SetUp();
    set(kLinPhase, step(0, 2));
    openWindow();
  }
  // What the window marks when the host sets index to value.
  bool plotRedrawn(int32_t index, float value) {
    for (long i = 0; i < frame()->getNbViews(); ++i) frame()->getView(i)->setDirty(false);
    set(index, value);
    bool others = false;
    for (long i = 0; i < frame()->getNbViews(); ++i)
      others |= frame()->getView(i) != controls().plot && frame()->getView(i)->isDirty();
    EXPECT_FALSE(others) << "no other control shows parameter " << index;
    return controls().plot->isDirty();
  }
};

using CoveMirror = EditionMirror<&createCove>;
using BriskMirror = EditionMirror<&createBrisk>;

TEST_F(CoveMirror, LinPhaseChangesNothingAndResolutionOnlyRedrawsThePlot) {
  EXPECT_FALSE(plotRedrawn(kLinPhase, step(1, 2)));
  EXPECT_TRUE(plotRedrawn(kResolution, step(2, 3)));
}

TEST_F(BriskMirror, LinPhaseMovesItsButtonAndResolutionOnlyRedrawsThePlot) {
  EXPECT_TRUE(plotRedrawn(kResolution, step(2, 3)));
  controls().linPhaseButton->setDirty(false);
  set(kLinPhase, step(1, 2));
  EXPECT_EQ(controls().linPhaseButton->getValue(), step(1, 2));
  EXPECT_TRUE(controls().plot->isDirty());
}

// Host automation on a second thread while the window idles and draws on
// its own and audio plays on a third: every parameter the window shows, the
// band values and shapes of both sets among them, program changes and a
// bank restore.  The mirror only marks; the plot draws the engine's curves
// from the copy each idle step refreshes, and the meters and analyzer bars
// from what the audio thread measures.  Once the host stops, one idle step
// shows it all, the newest curves too.
TEST_F(EditorMirror, StressAutomationFromAHostThreadWhileTheWindowIdles) {
  // Three programs to recall and a bank of them to restore, all without the
  // linear-phase kernel, so that the passes stay quick under the sanitizers.
  for (int program : {2, 1, 0}) {
    plugin->setPresetNo(program);
    setEverything(2 * program + 2, program == 1 ? kChannelLink : kChannelRight);
  }
  void* data = nullptr;
  const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  setEverything(8, kChannelLeft);
  std::vector<VstInt32> automated = {kPower,    kLRMS,      kOutput,    kPlotRange, kChannel,
                                     kSPAN,     kSPANType,  kSPANColor, kSPANSpeed, kSPANMode,
                                     kSPANHold, kSPANResp,  kSPANDrive, kSPANWidth, kSPANFilter,
                                     kListen,   kSolo,      kFirstDummy};
  for (int b = 0; b < 16; ++b)
    for (VstInt32 base : {kFltType, kFltFreq, kFltGain, kFltQ}) automated.push_back(base + b);
  std::atomic<bool> done{false};
  std::thread automation([&] {
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    for (int i = 0; i < 4000; ++i) {
      const VstInt32 index = automated[next() % automated.size()];
      set(index, static_cast<float>(next() % 1001) / 1000.0f);
      if (i % 100 == 99) {
        editor->presetChange();
        editor->setMono(i % 200 == 99);
      }
      if (i % 500 == 249) plugin->setPresetNo((i / 500) % 3);
      if (i == 2750) {
        EXPECT_EQ(dispatch(effSetChunk, 0, size, const_cast<uint8_t*>(bank.data())), 0);
      }
    }
    done = true;
  });
  // The audio thread plays meanwhile: the meters and the analyzer move.
  std::thread audio([&] {
    const auto in = noise<float>(256, 5);
    while (!done) runEffect(effect(), in, in.size());
  });
  for (int steps = 0; !done; ++steps) {
    idleAfter(25);
    // Now and then the preferences and info pages, which show the latency.
    if (steps % 20 < 3) controls().plot->toggleInfo();
    std::this_thread::yield();
  }
  automation.join();
  audio.join();
  plugin->waitForDesigns();
  idleAfter(25);
  expectWindowShowsParameters();
  EXPECT_FALSE(controls().jog->getMono());
  const ResponseCurves& made = plugin->responseCurves();
  for (int set = 0; set < 2; ++set) {
    EXPECT_EQ(std::memcmp(controls().plot->getOverallCurve(set), made.overall[set],
                          sizeof made.overall[set]),
              0);
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(std::memcmp(controls().plot->getBandCurves(set)[b], made.band[set][b],
                            sizeof made.band[set][b]),
                0);
  }
}

}  // namespace
