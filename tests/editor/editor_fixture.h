// A VeloraArden effect made as the host makes it, with its editor on a test
// clock and its window opened headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/controls/band_header.h"
#include "editor/controls/band_knob.h"
#include "editor/controls/jog.h"
#include "editor/controls/meter.h"
#include "editor/controls/on_off_button.h"
#include "editor/controls/shape_switch.h"
#include "editor/controls/solo_strip.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "platform/param_steps.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"
#include "tests/support/effect_fixture.h"

class EditorTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    editor = static_cast<Editor*>(plugin->getEditor());
    ASSERT_NE(editor, nullptr);
    editor->setTickSource([this] { return ticks; });
    // The first idle call takes up the test clock.
    editor->idle();
  }

  void openWindow() { ASSERT_TRUE(editor->open(nullptr)); }
  // An idle call dt ms after the previous one.
  void idleAfter(uint64_t dt) {
    ticks += dt;
    editor->idle();
  }
  const EditorControls& controls() const { return editor->controls(); }
  CFrame* frame() const { return editor->getFrame(); }
  HeadlessWindow* screen() const {
    return static_cast<HeadlessWindow*>(frame()->getPlatformWindow());
  }
  // Writes as the host does, so the host log shows only the editor's traffic.
  void setQuietly(VstInt32 index, float value) {
    set(index, value);
    host.clear();
  }

  // What reached the host: "begin i", "automate i v", "end i".
  std::vector<std::string> traffic() {
    std::vector<std::string> out;
    for (const RecordedCall& call : host.calls()) {
      char line[64];
      if (call.opcode == audioMasterBeginEdit)
        std::snprintf(line, sizeof line, "begin %d", call.index);
      else if (call.opcode == audioMasterEndEdit)
        std::snprintf(line, sizeof line, "end %d", call.index);
      else if (call.opcode == audioMasterAutomate)
        std::snprintf(line, sizeof line, "automate %d %g", call.index,
                      static_cast<double>(call.opt));
      else
        continue;
      out.emplace_back(line);
    }
    return out;
  }

  uint64_t ticks = 1000000;
  Editor* editor = nullptr;
};

inline float step(int32_t i, int32_t n) { return paramLongToCont(i, n); }
