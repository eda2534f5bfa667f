// A headless frame with a recording editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"
#include "tests/support/probe_view.h"

// Gives GUI tests a frame with no real window. HeadlessFrameTest moves a HeadlessWindow of the
// frame's size into a new CFrame and passes RecordingEditor as the frame's editor. Tests add
// views, click, then read back the begin and end edit calls and set the ticks the editor reports.
struct RecordingEditor : VSTGUIEditorInterface {
  std::vector<std::string> edits;  // "begin 5", "end 5"
  uint64_t ticks = 0;
  DesktopDialogs* dialogs = nullptr;
  void beginEdit(long index) override { edits.push_back("begin " + std::to_string(index)); }
  void endEdit(long index) override { edits.push_back("end " + std::to_string(index)); }
  uint64_t getTicks() const override { return ticks; }
  DesktopDialogs* getDesktopDialogs() override { return dialogs; }
};

class HeadlessFrameTest {
 public:
  explicit HeadlessFrameTest(CRect size = CRect(0, 0, 200, 120)) {
    auto platform = std::make_unique<HeadlessWindow>(static_cast<int>(size.getWidth()),
                                                     static_cast<int>(size.getHeight()));
    // Taken before the move, since platform is empty afterwards; the frame then holds the window
    // and this pointer only looks at it.
    window = platform.get();
    frame = new CFrame(size, std::move(platform), &editor);
    frame->setBackgroundColor(CColor(10, 20, 30));
    frame->idle();
  }
  ~HeadlessFrameTest() {
    if (frame) frame->close();
  }

  template <class T>
  T* add(T* view) {
    frame->addView(view);
    return view;
  }
  // The press and release come at the same point with the same buttons.
  void click(CPoint p, CButtonState buttons = kLButton) {
    frame->platformOnMouseDown(p, buttons);
    frame->platformOnMouseUp(p, buttons);
  }

  RecordingEditor editor;
  HeadlessWindow* window = nullptr;
  CFrame* frame = nullptr;
};
