// VeloraBrisk's editor: the preferences page draws no latency row, yet its
// place still cycles the latency compensation mode, which reaches the host
// at once and shows on the info page (its window: editor_window_test.cpp,
// its jog: lower_jog_test.cpp).
#include <string>
#include <vector>

#include "editions/brisk/brisk_edition.h"
#include "editor/latency_editor.h"
#include "tests/editor/editor_fixture.h"

namespace {

class BriskEditor : public EditorTest {
 protected:
  Plugin* makePlugin() override { return createBrisk(&RecordingHost::callback); }
  // The preferences page as shown.
  std::vector<CColor> plotPixels() {
    idleAfter(25);
    std::vector<CColor> pixels;
    const CRect area = controls().plot->getViewSize();
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
      for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
        pixels.push_back(screen()->pixel(x, y));
    return pixels;
  }
  std::string infoLatency() {
    char text[64] = {};
    dynamic_cast<LatencyEditor*>(editor)->getLatency(text, sizeof text);
    return text;
  }
};

TEST_F(BriskEditor, TheHiddenLatencyRowCyclesTheModeUnseen) {
  openWindow();
  CPlot* plot = controls().plot;
  EXPECT_STREQ(plot->getTraits().productName, "Vantor VeloraBrisk");
  EXPECT_TRUE(plot->getTraits().latencyOnInfoPage);
  plot->goToPrefs();
  ASSERT_EQ(plugin->getLatencySettings(), 2);
  // The empty place below the "Response plot   zoom" row, pointer over it.
  const CPoint place(100, 160);
  moveTo(place.x, place.y, 0);
  const std::vector<CColor> page = plotPixels();
  // 44.1 kHz, N = 4096, B = 2048: the member's own delay 3071; mode 1 pads
  // only the IIR paths.
  const struct {
    int64_t mode;
    const char* text;
    VstInt32 delay;
  } presses[] = {{0, "3071 samples (69.64 ms)", 0},
                 {1, "3071 samples (69.64 ms)", 63},
                 {2, "6206 samples (140.73 ms)", 6206}};
  for (const auto& p : presses) {
    host.clear();
    // Handled at the press: no moves, no release.
    EXPECT_EQ(press(place.x, place.y), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(plugin->getLatencySettings(), p.mode);
    EXPECT_EQ(infoLatency(), p.text);
    // The host is told the new delay at once.
    EXPECT_EQ(effect()->initialDelay, p.delay);
    bool ioChanged = false;
    for (const RecordedCall& call : host.calls()) ioChanged |= call.opcode == audioMasterIOChanged;
    EXPECT_TRUE(ioChanged) << p.mode;
    EXPECT_TRUE(plot->isPrefsPage());
    EXPECT_EQ(plotPixels(), page) << "the page looks the same in mode " << p.mode;
  }
}

}  // namespace
