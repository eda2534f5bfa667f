// The engine tells the editor about changes on whatever thread made them,
// while the host idles the window on its own: the window's thread alone
// touches the controls, and the last change shows after the next step.
#include <atomic>
#include <thread>

#include "tests/editor/editor_fixture.h"

namespace {

using EditorStress = EditorTest;

TEST_F(EditorStress, HostThreadChangesWhileTheWindowIdles) {
  openWindow();
  std::atomic<bool> done{false};
  constexpr int kRounds = 2000;
  std::thread hostThread([&] {
    for (int i = 0; i < kRounds; ++i) {
      set(kPlotRange, (i % 2) ? 0.3f : 0.6f);
      set(kOutput, static_cast<float>(i % 100) / 100.0f);
      editor->presetChange();
      editor->setMono(i % 2 == 1);
    }
    done = true;
  });
  while (!done) {
    idleAfter(25);
    editor->bandFocus(static_cast<long>(ticks % 8), false);
  }
  hostThread.join();
  idleAfter(25);
  EXPECT_EQ(controls().plot->getZoom(), get(kPlotRange));
  EXPECT_EQ(controls().jog->getValue(), get(kPlotRange));
  EXPECT_TRUE(controls().jog->getMono());
}

}  // namespace
