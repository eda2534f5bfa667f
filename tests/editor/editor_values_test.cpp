// The controls that report through the kit's plain listener: what each
// writes in each channel view, the solo mask a shape switch keeps, and the
// reset areas' writes in their order.
#include <algorithm>
#include <functional>
#include <memory>

#include "editor/controls/info_area.h"
#include "editor/controls/reset_area.h"
#include "editor/controls/resolution_selector.h"
#include "tests/editor/editor_fixture.h"

namespace {

std::string automate(int index, float value) {
  char line[64];
  std::snprintf(line, sizeof line, "automate %d %g", index, static_cast<double>(value));
  return line;
}

using Traffic = std::vector<std::string>;

class EditorValues : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    set(kLinPhase, step(0, 2));  // band writes without kernel builds
    openWindow();
    host.clear();
  }
  void view(long channel) { setQuietly(kChannel, step(static_cast<int32_t>(channel - 1), 3)); }
  // The control reports value v as the kit does.
  void report(CControl* control, float v) {
    control->setValue(v);
    editor->valueChanged(control);
  }
};

TEST_F(EditorValues, EachPlainControlWritesItsParameterInEachView) {
  // Controls the window does not have: tags whose parameters have paths of
  // their own, and tags outside every table.
  std::vector<std::unique_ptr<CControl>> strays;
  for (long tag : {2L, 14L, 22L, 61L, 70L, 94L, 99L})
    strays.push_back(std::make_unique<CControl>(CRect(0, 0, 1, 1), nullptr, tag));

  for (long ch : {kChannelLeft, kChannelRight, kChannelLink}) {
    SCOPED_TRACE("view " + std::to_string(ch));
    view(ch);
    const EditorControls& c = controls();
    struct Row {
      const char* name;
      CControl* control;
      float value;
      Traffic traffic;
    };
    const Traffic bandThree = ch == kChannelLeft    ? Traffic{automate(8, step(4, 14))}
                              : ch == kChannelRight ? Traffic{automate(16, step(4, 14))}
                                                    : Traffic{automate(8, step(4, 14)),
                                                              automate(16, step(4, 14))};
    std::vector<Row> rows = {
        {"Power", c.powerButton, step(0, 2), {automate(kPower, step(0, 2))}},
        // The processing path as it is: the write is what counts here.
        {"QUIL", c.quilButton, step(0, 2), {automate(kQUIL, step(0, 2))}},
        {"LinPhase", c.linPhaseButton, step(0, 2), {automate(kLinPhase, step(0, 2))}},
        {"Resolution", c.resolution, step(0, 3), {automate(kResolution, step(0, 3))}},
        {"output knob", c.outputKnob, 0.7f, {automate(kOutput, 0.7f)}},
        // The header edits the output level, never Power, though its tag is 0.
        {"header", c.header, 0.3f, {automate(kOutput, 0.3f)}},
        {"switch 3", c.typeSwitches[2], step(4, 14), bandThree},
        // The other tag-0 controls report only through the editor's own
        // operations: a plain report from them writes nothing.
        {"plot", c.plot, 0.9f, {}},
        {"info area", c.info, 0.9f, {}},
        {"meter", c.meters[0], 0.9f, {}},
        {"solo strip", c.soloist, 0.9f, {}},
    };
    for (const auto& stray : strays)
      rows.push_back({"stray", stray.get(), 0.9f, {}});
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + " tag " + std::to_string(row.control->getTag()));
      setQuietly(kPower, step(1, 2));
      host.clear();
      report(row.control, row.value);
      EXPECT_EQ(traffic(), row.traffic);
      EXPECT_EQ(get(kPower), row.control == c.powerButton ? row.value : step(1, 2));
    }
    EXPECT_EQ(c.header->getValue(), 0.3f) << "the header shows the level it wrote";
    report(c.outputKnob, 0.45f);
    EXPECT_EQ(c.header->getValue(), 0.45f) << "and the output knob's";
    EXPECT_EQ(c.header->getBand(), 2) << "a shape switch shows its band in the header";
    EXPECT_EQ(c.header->getBandType(), 4);
  }
}

TEST_F(EditorValues, AShapeSwitchKeepsTheSoloMaskToActiveBands) {
  struct Case {
    const char* name;
    long view;
    int32_t soloMask;
    int32_t otherSetShape;  // band 3's shape in the set not written
    int32_t newShape;
    int32_t maskAfter;
  };
  const Case cases[] = {
      {"off, and off in the other set: leaves the solo", kChannelLeft, 4, 9, 10, 0},
      {"off, on in the other set: stays soloed", kChannelLeft, 4, 3, 10, 4},
      {"on while nothing is soloed", kChannelLeft, 0, 9, 3, 0},
      {"on while another band is soloed: joins", kChannelLeft, 16, 9, 3, 20},
      {"RIGHT: the other set is the first", kChannelRight, 5, 8, 12, 1},
      {"RIGHT: on in the first set", kChannelRight, 5, 1, 12, 5},
      // In LINK both sets were written: off in both.
      {"LINK", kChannelLink, 6, 3, 7, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view(k.view);
    const int32_t written = k.view == kChannelRight ? kFltType + 8 + 2 : kFltType + 2;
    const int32_t other = k.view == kChannelRight ? kFltType + 2 : kFltType + 8 + 2;
    setQuietly(written, step(2, 14));
    setQuietly(other, step(k.otherSetShape, 14));
    setQuietly(kSolo, step(k.soloMask, 256));
    host.clear();
    report(controls().typeSwitches[2], step(k.newShape, 14));
    EXPECT_EQ(get(written), step(k.newShape, 14));
    EXPECT_EQ(get(kSolo), step(k.maskAfter, 256));
    EXPECT_EQ(controls().soloist->getMask(), k.maskAfter);
    // A mask the switch changed reaches the host in a gesture of its own.
    const Traffic told = traffic();
    const Traffic solo{"begin 79", automate(kSolo, step(k.maskAfter, 256)), "end 79"};
    EXPECT_EQ(std::search(told.begin(), told.end(), solo.begin(), solo.end()) != told.end(),
              k.maskAfter != k.soloMask)
        << ::testing::PrintToString(told);
  }
}

TEST_F(EditorValues, ResetAreasWriteTheShownSetsInTheirOrder) {
  const float freqs[8] = {0.132647f, 0.23299f, 0.365637f, 0.46598f,
                          0.566323f, 0.666667f, 0.899657f, 0.958354f};
  auto bypassed = [](int32_t shape) { return shape <= 6 ? shape + 7 : shape; };

  for (long ch : {kChannelLeft, kChannelRight, kChannelLink}) {
    SCOPED_TRACE("view " + std::to_string(ch));
    std::vector<int32_t> sets;
    if (ch != kChannelRight) sets.push_back(0);
    if (ch != kChannelLeft) sets.push_back(8);
    const EditorControls& c = controls();
    // Shapes before the reset: active and bypassed ones in each set, the
    // sets equal in LINK as linking leaves them.
    auto shapeBefore = [ch](int32_t set, int b) {
      return (b + (ch == kChannelLink ? 0 : 5 * set)) % 14;
    };

    // 95: every band of the shown sets off, band by band; the solo goes.
    view(ch);
    for (int32_t s : {0, 8})
      for (int b = 0; b < 8; ++b) setQuietly(kFltType + s + b, step(shapeBefore(s / 8, b), 14));
    setQuietly(kSolo, step(5, 256));
    report(c.resetAreas[0], 0.0f);
    Traffic expected{"begin 79", automate(kSolo, step(0, 256)), "end 79"};
    for (int b = 0; b < 8; ++b)
      for (int32_t s : sets)
        expected.push_back(automate(kFltType + s + b, step(bypassed(shapeBefore(s / 8, b)), 14)));
    EXPECT_EQ(traffic(), expected);
    EXPECT_EQ(get(kSolo), step(0, 256)) << "the engine's solo goes with the strip's";
    EXPECT_EQ(c.soloist->getMask(), 0);
    EXPECT_EQ(c.plot->getSolo(), 0);
    for (int b = 0; b < 8; ++b) EXPECT_FALSE(c.plot->isBandOn(b));
    if (ch == kChannelLeft) {
      EXPECT_EQ(get(kFltType + 8), step(shapeBefore(1, 0), 14)) << "the hidden set stays";
    }

    // 96: the frequencies, all of one set before the other.
    host.clear();
    report(c.resetAreas[1], 0.0f);
    expected.clear();
    for (int32_t s : sets)
      for (int b = 0; b < 8; ++b) expected.push_back(automate(kFltFreq + s + b, freqs[b]));
    EXPECT_EQ(traffic(), expected);
    EXPECT_EQ(c.freqKnobs[6]->getValue(), freqs[6]);

    // 97 and 98: gains and Qs at 0.5 exactly, band by band.
    for (const auto& [area, base] : {std::pair{2, kFltGain}, std::pair{3, kFltQ}}) {
      host.clear();
      report(c.resetAreas[static_cast<size_t>(area)], 0.0f);
      expected.clear();
      for (int b = 0; b < 8; ++b)
        for (int32_t s : sets) expected.push_back(automate(base + s + b, 0.5f));
      EXPECT_EQ(traffic(), expected);
      for (int32_t s : sets) EXPECT_EQ(get(base + s + 7), 0.5f);
    }
    host.clear();
  }
}

}  // namespace
