// What the editor does when its controls call: the parameters written and
// the host traffic each operation causes, the band edits it accepts or
// refuses by shape, and the gesture brackets the host sees.
#include <cmath>
#include <cstring>
#include <functional>

#include "editions/arden/arden_editor.h"
#include "editions/brisk/brisk_edition.h"
#include "editions/cove/cove_edition.h"
#include "editor/latency_editor.h"
#include "tests/editor/editor_fixture.h"

namespace {

std::string automate(int index, float value) {
  char line[64];
  std::snprintf(line, sizeof line, "automate %d %g", index, static_cast<double>(value));
  return line;
}

std::vector<std::string> gesture(int index, float value) {
  return {"begin " + std::to_string(index), automate(index, value),
          "end " + std::to_string(index)};
}

class EditorCallbacks : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    openWindow();
    host.clear();
  }
  // Host writes: the host is not told of them, so they add no traffic.
  void view(long channel) { set(kChannel, step(static_cast<int32_t>(channel - 1), 3)); }
  void shape(int32_t index, int32_t t) { set(index, step(t, 14)); }
};

TEST_F(EditorCallbacks, EachOperationWritesItsParameterTheWayItShould) {
  struct Case {
    const char* name;
    std::function<void(Editor*)> call;
    std::vector<std::string> traffic;
    std::vector<std::pair<int32_t, float>> values;
  };
  const std::vector<Case> cases = {
      {"toggleMS", [](Editor* e) { e->toggleMS(); }, gesture(kLRMS, step(1, 2)),
       {{kLRMS, step(1, 2)}}},
      {"toggleSPAN", [](Editor* e) { e->toggleSPAN(); }, gesture(kSPAN, step(1, 2)),
       {{kSPAN, step(1, 2)}}},
      {"changeSPANColor", [](Editor* e) { e->changeSPANColor(3); }, gesture(kSPANColor, step(3, 16)),
       {{kSPANColor, step(3, 16)}}},
      {"changeSPANSpeed", [](Editor* e) { e->changeSPANSpeed(4); }, gesture(kSPANSpeed, step(4, 16)),
       {{kSPANSpeed, step(4, 16)}}},
      {"changeSPANMode", [](Editor* e) { e->changeSPANMode(0); }, gesture(kSPANMode, step(0, 16)),
       {{kSPANMode, step(0, 16)}}},
      {"changeSPANHold", [](Editor* e) { e->changeSPANHold(5); }, gesture(kSPANHold, step(5, 16)),
       {{kSPANHold, step(5, 16)}}},
      {"changeSPANWeight", [](Editor* e) { e->changeSPANWeight(2); }, gesture(kSPANResp, step(2, 16)),
       {{kSPANResp, step(2, 16)}}},
      {"changeSPANDrive", [](Editor* e) { e->changeSPANDrive(6.0f); }, gesture(kSPANDrive, 0.5f),
       {{kSPANDrive, 0.5f}}},
      {"changeSPANBarWidth", [](Editor* e) { e->changeSPANBarWidth(2); },
       gesture(kSPANWidth, step(2, 16)),
       {{kSPANWidth, step(2, 16)}}},
      {"changeSPANOrder", [](Editor* e) { e->changeSPANOrder(0); }, gesture(kSPANFilter, step(0, 16)),
       {{kSPANFilter, step(0, 16)}}},
      {"toggleAutoZoom", [](Editor* e) { e->toggleAutoZoom(false); }, gesture(kAutoZoom, step(0, 2)),
       {{kAutoZoom, step(0, 2)}}},
      {"channelListen", [](Editor* e) { e->channelListen(2); }, gesture(kListen, step(2, 3)),
       {{kListen, step(2, 3)}}},
      {"channelChanged RIGHT", [](Editor* e) { e->channelChanged(2); },
       gesture(kChannel, step(1, 3)), {{kChannel, step(1, 3)}}},
      {"channelChanged outside 1..3", [](Editor* e) { e->channelChanged(4); }, {},
       {{kChannel, step(2, 3)}}},
      // Bands 1 and 3 are on in one set: only their solo bits stay.
      {"soloBands", [](Editor* e) { e->soloBands(0x7 | 0x100); }, gesture(kSolo, step(5, 256)),
       {{kSolo, step(5, 256)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setQuietly(kLRMS, step(0, 2));
    setQuietly(kSPAN, step(0, 2));
    setQuietly(kAutoZoom, step(1, 2));
    view(kChannelLink);
    for (int b = 0; b < 8; ++b) {
      shape(kFltType + b, 7 + b % 7);
      shape(kFltType + 8 + b, 7 + b % 7);
    }
    shape(kFltType + 0, 3);
    shape(kFltType + 8 + 2, 1);
    c.call(editor);
    EXPECT_EQ(traffic(), c.traffic);
    for (const auto& [index, value] : c.values) EXPECT_EQ(get(index), value) << index;
  }
  EXPECT_EQ(controls().header->getDrive(), 6.0f);
}

TEST_F(EditorCallbacks, ZoomFromTheJogOrThePlotReachesTheOtherAndTheHost) {
  controls().jog->setValue(0.4f);
  editor->jogLCDScale(controls().jog);
  EXPECT_EQ(get(kPlotRange), 0.4f);
  EXPECT_EQ(controls().plot->getZoom(), 0.4f);
  controls().plot->setValue(0.7f);
  editor->jogLCDScale(controls().plot);
  EXPECT_EQ(get(kPlotRange), 0.7f);
  EXPECT_EQ(controls().jog->getValue(), 0.7f);
  std::vector<std::string> told = gesture(kPlotRange, 0.4f);
  for (const std::string& line : gesture(kPlotRange, 0.7f)) told.push_back(line);
  EXPECT_EQ(traffic(), told);
}

TEST_F(EditorCallbacks, BandEditsAreAcceptedOrRefusedByTheBandsShape) {
  const int b = 2;
  struct Edit {
    const char* name;
    int32_t base;
    void (Editor::*call)(CControl*, long, float);
    CMyEditKnob* knob;
    std::function<float()> plotValue;
    bool accepts[14];
  };
  CPlot* plot = controls().plot;
  const Edit edits[] = {
      {"frequency", kFltFreq, &Editor::freqChanged, controls().freqKnobs[b],
       [&] { return plot->getFreqValue(b); }, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"gain", kFltGain, &Editor::gainChanged, controls().gainKnobs[b],
       [&] { return plot->getGainValue(b); }, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Q", kFltQ, &Editor::qChanged, controls().qKnobs[b], [&] { return plot->getQValue(b); },
       {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (long channel : {kChannelLeft, kChannelRight}) {
    view(channel);
    const int32_t s = channel == kChannelRight ? 8 : 0;
    for (const Edit& edit : edits)
      for (int32_t t = 0; t < 14; ++t) {
        SCOPED_TRACE(std::string(edit.name) + " shape " + std::to_string(t) + " view " +
                     std::to_string(channel));
        // The other set has the opposite answer, so the shown set decides.
        shape(kFltType + s + b, t);
        shape(kFltType + (8 - s) + b, edit.accepts[t] ? 10 : 3);
        setQuietly(edit.base + s + b, 0.3f);
        edit.knob->setValue(0.8f);  // dragged there
        (editor->*edit.call)(edit.knob, b, 0.8f);
        const float expected = edit.accepts[t] ? 0.8f : 0.3f;
        EXPECT_EQ(get(edit.base + s + b), expected);
        EXPECT_EQ(edit.knob->getValue(), expected);
        EXPECT_EQ(edit.plotValue(), expected);
        if (edit.accepts[t])
          EXPECT_EQ(traffic(), std::vector<std::string>{automate(edit.base + s + b, 0.8f)});
        else
          EXPECT_TRUE(traffic().empty());
        host.clear();
      }
  }
}

TEST_F(EditorCallbacks, AnEditFromThePlotMovesTheKnobAndTheHeader) {
  view(kChannelLink);
  shape(kFltType + 4, 3);
  editor->gainChanged(nullptr, 4, 0.75f);
  EXPECT_EQ(controls().gainKnobs[4]->getValue(), 0.75f);
  EXPECT_EQ(controls().plot->getGainValue(4), 0.75f);
  EXPECT_EQ(controls().header->getBand(), 4);
  EXPECT_EQ(controls().header->getGainValue(), 0.75f);
  // LINK writes both sets.
  EXPECT_EQ(traffic(), (std::vector<std::string>{automate(58, 0.75f), automate(66, 0.75f)}));
  // A refused edit from the plot puts its handle back.
  shape(kFltType + 4, 0);
  editor->gainChanged(nullptr, 4, 0.1f);
  EXPECT_EQ(controls().plot->getGainValue(4), 0.75f);
  EXPECT_EQ(controls().gainKnobs[4]->getValue(), 0.75f);
  // Bands outside 0..7 are ignored.
  editor->freqChanged(nullptr, 8, 0.5f);
  editor->freqChanged(nullptr, -1, 0.5f);
  EXPECT_EQ(traffic().size(), 2u) << "only the first, accepted edit";
}

TEST_F(EditorCallbacks, ForceBandOnSwitchesOnOnlyBypassedBandsOfTheShownSets) {
  struct Case {
    long channel;
    int firstShape, secondShape;
    std::vector<std::string> traffic;
  };
  const Case cases[] = {
      {kChannelLeft, 10, 10, gesture(kFltType + 1, step(3, 14))},
      {kChannelRight, 10, 10, gesture(kFltType + 9, step(3, 14))},
      // In LINK the engine writes the first set's shape into both sets, and
      // the host hears of both.
      {kChannelLink, 10, 12,
       {"begin 7", "begin 15", automate(7, step(3, 14)), automate(15, step(3, 14)), "end 7",
        "end 15"}},
      {kChannelLink, 10, 3, gesture(kFltType + 1, step(3, 14))},
      {kChannelLink, 3, 12, gesture(kFltType + 9, step(5, 14))},
      {kChannelLeft, 3, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + " " + std::to_string(c.firstShape) + " " +
                 std::to_string(c.secondShape));
    view(c.channel);
    shape(kFltType + 1, c.firstShape);
    shape(kFltType + 9, c.secondShape);
    host.clear();
    editor->forceBandOn(1);
    EXPECT_EQ(traffic(), c.traffic);
    if (c.channel != kChannelRight) {
      EXPECT_LE(get(kFltType + 1), step(6, 14));
    }
    if (c.channel != kChannelLeft) {
      EXPECT_LE(get(kFltType + 9), step(6, 14));
    }
  }
  editor->forceBandOn(8);
  EXPECT_TRUE(traffic().empty());
}

// Touching a knob of a bypassed band switches it on; the header, which
// showed the band's "Bypass" since the pointer entered the knob, shows its
// shape at once.
TEST_F(EditorCallbacks, ABandSwitchedOnByItsKnobShowsItsShapeInTheHeader) {
  CHeader* header = controls().header;
  const CPoint at = controls().gainKnobs[5]->getViewSize().getCenter();
  for (long ch : {kChannelLeft, kChannelRight, kChannelLink}) {
    SCOPED_TRACE(ch);
    view(ch);
    shape(kFltType + 5, 10);  // bypassed Peaking
    shape(kFltType + 13, 11);  // bypassed HighShelf
    idleAfter(25);
    moveTo(at.x, at.y, 0);
    ASSERT_EQ(header->getBand(), 5);
    ASSERT_EQ(header->getBandType(), ch == kChannelRight ? 11 : 10);
    click(at.x, at.y);
    EXPECT_EQ(header->getBandType(), ch == kChannelRight ? 4 : 3);
    moveTo(5, 5, 0);
  }
}

// A shape switch writes one set in LEFT and RIGHT and both in LINK, each
// index inside a gesture of its own, opened and closed as the knobs do.
TEST_F(EditorCallbacks, AShapeSwitchBracketsEachSetItWrites) {
  const float off = step(10, 14);
  const struct {
    long channel;
    std::vector<std::string> traffic;
  } cases[] = {
      {kChannelLeft, {"begin 8", automate(8, off), "end 8"}},
      {kChannelRight, {"begin 16", automate(16, off), "end 16"}},
      {kChannelLink,
       {"begin 8", "begin 16", automate(8, off), automate(16, off), "end 8", "end 16"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    view(c.channel);
    shape(kFltType + 2, 3);
    shape(kFltType + 10, 3);
    idleAfter(25);
    host.clear();
    click(213 + 5, 260);  // the switch's bypass strip
    EXPECT_EQ(traffic(), c.traffic);
  }
}

// With "Flat" (LINK, every band off) a touch that switches a band on
// changes both sets, and the host hears of both inside one gesture, as the
// knob and the switch bracket their own writes.
template <Plugin* (*create)(audioMasterCallback)>
class EditionSwitchOn : public EditorTest {
 protected:
  Plugin* makePlugin() override { return create(&RecordingHost::callback); }
  void SetUp() override {
    EditorTest::SetUp();
    openWindow();
    ASSERT_EQ(paramContToLong(get(kChannel), 3), 2);
    for (int b = 0; b < 8; ++b) {
      ASSERT_GT(get(kFltType + b), step(6, 14)) << b;
      ASSERT_EQ(get(kFltType + 8 + b), get(kFltType + b)) << b;
    }
    host.clear();
  }
  // Both sets' indices bracketed together around their values.
  static std::vector<std::string> bothSets(int index, float value) {
    const int second = index + 8;
    return {"begin " + std::to_string(index), "begin " + std::to_string(second),
            automate(index, value), automate(second, value), "end " + std::to_string(index),
            "end " + std::to_string(second)};
  }
  void touchAndPick() {
    // Band 1's gain knob, pressed and released where it stands: Flat's
    // band 1 is a bypassed 24 dB/oct low cut, which takes no gain.
    const CPoint knob = controls().gainKnobs[0]->getViewSize().getCenter();
    click(knob.x, knob.y);
    std::vector<std::string> expected = bothSets(kFltType, step(1, 14));
    expected.insert(expected.end(), {"begin 54", "begin 62", "end 54", "end 62"});
    EXPECT_EQ(traffic(), expected);
    EXPECT_EQ(get(kFltType + 8), step(1, 14));
    moveTo(5, 5, 0);

    // Band 3's list (a bypassed Peaking): the pick keeps the bypass, then
    // the band is switched on.
    host.clear();
    CMySwitch* box = controls().typeSwitches[2];
    const CRect at = box->getViewSize();
    click(at.right - 3, at.getCenter().y);
    ASSERT_TRUE(box->isListOpen());
    const CPoint row = box->listRows()[4].getCenter();
    click(row.x, row.y);
    expected = bothSets(kFltType + 2, step(11, 14));
    const std::vector<std::string> switchOn = bothSets(kFltType + 2, step(4, 14));
    expected.insert(expected.end(), switchOn.begin(), switchOn.end());
    EXPECT_EQ(traffic(), expected);
    EXPECT_EQ(get(kFltType + 10), step(4, 14));
  }
};

using ArdenSwitchOn = EditionSwitchOn<&createArden>;
using BriskSwitchOn = EditionSwitchOn<&createBrisk>;
using CoveSwitchOn = EditionSwitchOn<&createCove>;

TEST_F(ArdenSwitchOn, AKnobTouchAndAShapePickAnnounceBothSets) { touchAndPick(); }
TEST_F(BriskSwitchOn, AKnobTouchAndAShapePickAnnounceBothSets) { touchAndPick(); }
TEST_F(CoveSwitchOn, AKnobTouchAndAShapePickAnnounceBothSets) { touchAndPick(); }

TEST_F(EditorCallbacks, LinkCopiesTheShownSetAndDropsSoloBitsOfBandsOffInBoth) {
  view(kChannelLeft);
  shape(kFltType + 0, 10);  // band 1 off in both sets
  shape(kFltType + 8, 10);
  shape(kFltType + 1, 3);
  shape(kFltType + 9, 12);
  setQuietly(kFltFreq + 1, 0.6f);
  setQuietly(kSolo, step(3, 256));
  editor->channelChanged(kChannelLink);
  EXPECT_EQ(get(kChannel), step(2, 3));
  EXPECT_EQ(get(kFltType + 9), step(3, 14));
  EXPECT_EQ(get(kFltFreq + 9), 0.6f);
  EXPECT_EQ(get(kSolo), step(2, 256));
  // The host hears of the two values the copy changed, in one gesture,
  // then of the solo mask and of the view, each in its own.
  std::vector<std::string> told{"begin 15", "begin 31", automate(15, step(3, 14)),
                                automate(31, 0.6f), "end 15", "end 31"};
  for (const auto& g : {gesture(kSolo, step(2, 256)), gesture(kChannel, step(2, 3))})
    told.insert(told.end(), g.begin(), g.end());
  EXPECT_EQ(traffic(), told);
}

TEST_F(EditorCallbacks, BandFocusShowsTheBandInTheHeaderAndThePlot) {
  view(kChannelRight);
  shape(kFltType + 8 + 3, 4);
  setQuietly(kFltFreq + 8 + 3, 0.45f);
  CHeader* header = controls().header;
  CPlot* plot = controls().plot;
  for (long ignored : {8L, -2L}) {
    editor->bandFocus(ignored, true);
    EXPECT_EQ(plot->getActiveBand(), -1);
    EXPECT_FALSE(header->isBandShown());
  }
  editor->bandFocus(3, true);
  EXPECT_TRUE(editor->isBandFocused());
  EXPECT_EQ(plot->getActiveBand(), 3);
  EXPECT_TRUE(header->isBandShown());
  EXPECT_EQ(header->getBand(), 3);
  EXPECT_EQ(header->getBandType(), 4);
  EXPECT_EQ(header->getFreqValue(), 0.45f);
  EXPECT_EQ(header->getQValue(), get(kFltQ + 8 + 3));
  // While focused, the idle step hands the plot the frame's buttons: the
  // right button locates the band until it is released.
  screen()->setCurrentButtons(kRButton);
  idleAfter(25);
  EXPECT_EQ(plot->getMouseMode(), kPlotMouseLocating);
  EXPECT_EQ(plugin->getLocatedBand(), 3);
  screen()->setCurrentButtons(0);
  idleAfter(25);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  editor->bandFocus(-1, true);
  EXPECT_FALSE(editor->isBandFocused());
  EXPECT_EQ(plot->getActiveBand(), -1);
  EXPECT_FALSE(header->isBandShown());
}

TEST_F(EditorCallbacks, EnginePassThroughs) {
  editor->locateFreq(5);
  EXPECT_EQ(plugin->getLocatedBand(), 5);
  editor->locateFreq(-1);
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  editor->huntingQChanged(0.7f);
  editor->huntingGainChanged(0.2f);
  EXPECT_EQ(plugin->getHuntingQ(), 0.7f);
  EXPECT_EQ(plugin->getHuntingGain(), 0.2f);
  auto* latency = dynamic_cast<LatencyEditor*>(editor);
  ASSERT_NE(latency, nullptr);
  latency->setLatencySettings(1);
  long mode = -1;
  latency->getLatencySettings(&mode);
  EXPECT_EQ(mode, 1);

  char full[Plugin::kLatencyTextSize];
  plugin->getLatency(full);
  char text[64];
  latency->getLatency(text, sizeof text);
  EXPECT_STREQ(text, full);
  char small[8];
  std::memset(small, 'x', sizeof small);
  latency->getLatency(small, sizeof small);
  EXPECT_EQ(std::string(small), std::string(full).substr(0, 7));

  float levels[31];
  for (float& l : levels) l = NAN;
  editor->getSPAN(levels);
  for (float l : levels) EXPECT_FALSE(std::isnan(l));
  float first = -1, second = -1;
  editor->resetMeters();
  editor->getMeters(&first, &second);
  EXPECT_EQ(first, 0.0f);
  EXPECT_EQ(second, 0.0f);
  editor->toggleInfo();
  EXPECT_TRUE(controls().plot->isPrefsPage());
  editor->toggleInfo();
  EXPECT_TRUE(controls().plot->isInfoPage());
  editor->goToPrefs();
  EXPECT_TRUE(controls().plot->isPrefsPage());
  EXPECT_TRUE(traffic().empty());
}

TEST(EditorWithoutEffect, LatencyTextReadsError) {
  LatencyEditor orphan(nullptr, ardenEditorEdition());
  char text[16] = "";
  orphan.getLatency(text, sizeof text);
  EXPECT_STREQ(text, "error");
  long mode = 7;
  orphan.getLatencySettings(&mode);
  EXPECT_EQ(mode, 7);
}

TEST_F(EditorCallbacks, GestureBracketsCarryTheParameterActuallyWritten) {
  CMySwitch* switch3 = controls().typeSwitches[2];
  view(kChannelRight);
  switch3->beginEdit();
  // The view changes mid-gesture: the bracket still closes where it opened.
  view(kChannelLeft);
  switch3->endEdit();
  switch3->beginEdit();
  switch3->endEdit();
  // A band knob in LINK brackets both sets itself.
  view(kChannelLink);
  frame()->beginEdit(22);
  frame()->beginEdit(30);
  frame()->endEdit(22);
  frame()->endEdit(30);
  // Reset areas and the preset bar have no parameter to bracket.
  frame()->beginEdit(95);
  frame()->endEdit(95);
  frame()->beginEdit(1003);
  frame()->endEdit(1003);
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 16", "end 16", "begin 8", "end 8",
                                                 "begin 22", "begin 30", "end 22", "end 30"}));
  // A gesture still open when the window closes is ended.
  host.clear();
  view(kChannelRight);
  switch3->beginEdit();
  editor->close();
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 16", "end 16"}));
}

TEST_F(EditorCallbacks, PlainControlsWriteThroughTheHostsAutomation) {
  setQuietly(kPower, step(1, 2));
  // A click on the Power button.
  frame()->platformOnMouseDown(CPoint(678, 462), kLButton);
  frame()->platformOnMouseUp(CPoint(678, 462), kLButton);
  EXPECT_EQ(traffic(), gesture(kPower, step(0, 2)));
  EXPECT_EQ(get(kPower), step(0, 2));
  host.clear();
  // The header edits the output level, never Power, though its tag is 0.
  controls().header->setValue(0.3f);
  editor->valueChanged(controls().header);
  EXPECT_EQ(traffic(), std::vector<std::string>{automate(kOutput, 0.3f)});
  EXPECT_EQ(get(kPower), step(0, 2));
  EXPECT_EQ(controls().header->getValue(), 0.3f);
}

}  // namespace
