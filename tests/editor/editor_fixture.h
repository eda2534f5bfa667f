// A VeloraArden effect made as the host makes it, with its editor on a test
// clock and its window opened headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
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
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"
#include "sdk/gui/vst_keys.h"
#include "tests/support/effect_fixture.h"

// Takes a control's plain notifications in place of the editor and records
// the values; with a writer it also writes them as the editor would.
struct ValueSpy : CControlListener {
  void valueChanged(CControl* control) override {
    values.push_back(control->getValue());
    if (write) write(control);
  }
  std::vector<float> values;
  std::function<void(CControl*)> write;
};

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

  // The pointer and the keys as the window's events bring them (frame
  // coordinates).
  CMouseEventResult press(CCoord x, CCoord y, CButtonState buttons = kLButton) {
    return frame()->platformOnMouseDown(CPoint(x, y), buttons);
  }
  void moveTo(CCoord x, CCoord y, CButtonState buttons = kLButton) {
    frame()->platformOnMouseMoved(CPoint(x, y), buttons);
  }
  void release(CCoord x, CCoord y, CButtonState buttons = kLButton) {
    frame()->platformOnMouseUp(CPoint(x, y), buttons);
  }
  void click(CCoord x, CCoord y, CButtonState buttons = kLButton) {
    press(x, y, buttons);
    release(x, y, buttons & ~kModifierMask & ~kDoubleClick);
  }
  bool turnWheel(CCoord x, CCoord y, float distance, CButtonState buttons = 0) {
    return frame()->platformOnWheel(CPoint(x, y), kMouseWheelAxisY, distance, buttons);
  }
  void type(const std::string& text) {
    for (char c : text) {
      VstKeyCode key{};
      key.character = c;
      frame()->platformOnKeyDown(key);
    }
  }
  void pressKey(unsigned char virt) {
    VstKeyCode key{};
    key.virt = virt;
    frame()->platformOnKeyDown(key);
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

// A value written in a host gesture of its own, as traffic() shows it.
inline std::vector<std::string> hostGesture(int32_t index, float value) {
  char line[64];
  std::snprintf(line, sizeof line, "automate %d %g", index, static_cast<double>(value));
  return {"begin " + std::to_string(index), line, "end " + std::to_string(index)};
}

// Every opaque pixel of the image's part at source lies on the screen at
// dest.
inline void expectShown(HeadlessWindow* screen, long image, CPoint source, CRect dest) {
  CBitmap bitmap(image);
  int checked = 0;
  for (int y = 0; y < static_cast<int>(dest.getHeight()); ++y)
    for (int x = 0; x < static_cast<int>(dest.getWidth()); ++x) {
      const CColor c = bitmap.getPixel(static_cast<int>(source.x) + x, static_cast<int>(source.y) + y);
      if (c.alpha != 255) continue;
      ++checked;
      ASSERT_EQ(screen->pixel(static_cast<int>(dest.left) + x, static_cast<int>(dest.top) + y), c)
          << "image " << image << " at " << x << "," << y;
    }
  EXPECT_GT(checked, 20);
}
