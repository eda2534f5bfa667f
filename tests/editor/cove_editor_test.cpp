// VeloraCove's editor: its callback interface without the latency
// operations, Q edits for the 12 dB/oct cuts, and the pages without latency
// (its jog: lower_jog_test.cpp).
#include <concepts>

#include "editions/cove/cove_edition.h"
#include "editor/latency_editor.h"
#include "tests/editor/editor_fixture.h"

namespace {

template <typename T>
concept LatencyOperations = requires(T& t, char* text, long* mode) {
  t.getLatency(text, size_t{8});
  t.getLatencySettings(mode);
  t.setLatencySettings(2L);
};
// The controls' interface has 30 operations; the three latency operations
// exist only on the editors of the editions that have latency settings.
static_assert(!LatencyOperations<CExtendedListener>);
static_assert(!LatencyOperations<Editor>);
static_assert(LatencyOperations<LatencyEditor>);

class CoveEditor : public EditorTest {
 protected:
  Plugin* makePlugin() override { return createCove(&RecordingHost::callback); }
};

using ArdenEditor = EditorTest;

TEST_F(ArdenEditor, OffersTheLatencyOperations) {
  EXPECT_NE(dynamic_cast<CLatencyListener*>(editor), nullptr);
}

TEST_F(CoveEditor, OffersNoLatencyOperations) {
  EXPECT_EQ(dynamic_cast<CLatencyListener*>(editor), nullptr);
}

TEST_F(CoveEditor, TheTwelveDecibelCutsTakeAQ) {
  setQuietly(kChannel, step(0, 3));  // LEFT
  openWindow();
  const VstInt32 q = kFltQ + 2;
  for (int64_t shape : {kLowCut12, kHiCut12, kLowCut24, kPeaking}) {
    setQuietly(kFltType + 2, step(static_cast<int32_t>(shape), 14));
    setQuietly(q, 0.3f);
    editor->qChanged(nullptr, 2, 0.8f);
    EXPECT_EQ(get(q), 0.8f) << shape;
    EXPECT_EQ(plugin->bandQValue(0, 2), static_cast<double>(0.8f)) << shape;
    EXPECT_EQ(controls().qKnobs[2]->getValue(), 0.8f) << shape;
  }
  // A bypassed band refuses, whatever its shape.
  for (int64_t shape : {kLowCut12 + 7, kPeaking + 7}) {
    setQuietly(kFltType + 2, step(static_cast<int32_t>(shape), 14));
    setQuietly(q, 0.3f);
    editor->qChanged(nullptr, 2, 0.8f);
    EXPECT_EQ(get(q), 0.3f) << shape;
  }
}

TEST_F(CoveEditor, ThePagesCarryNothingAboutLatency) {
  openWindow();
  CPlot* plot = controls().plot;
  EXPECT_STREQ(plot->getTraits().productName, "Vantor VeloraCove");
  EXPECT_FALSE(plot->getTraits().latencyOnInfoPage);
  plot->goToPrefs();
  plugin->setLatencySettings(1);
  host.clear();
  // The latency row's place, below the zoom row: no highlight, no click.
  const CPoint latencyRow(100, 160);
  moveTo(latencyRow.x, latencyRow.y, 0);
  EXPECT_EQ(plot->getHoveredRow(), kPrefsNone);
  EXPECT_EQ(press(latencyRow.x, latencyRow.y), kMouseEventNotHandled);
  EXPECT_EQ(plugin->getLatencySettings(), 1);
  EXPECT_TRUE(plot->isPrefsPage());
  EXPECT_TRUE(host.calls().empty());
  // The zoom row above it still answers.
  moveTo(latencyRow.x, latencyRow.y - 15, 0);
  EXPECT_EQ(plot->getHoveredRow(), kPrefsZoom);
}

}  // namespace
