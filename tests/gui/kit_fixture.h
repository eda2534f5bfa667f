// A headless frame with a recording editor, and views that count what
// reaches them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"

struct RecordingEditor : VSTGUIEditorInterface {
  std::vector<std::string> edits;  // "begin 5", "end 5"
  uint64_t ticks = 0;
  DesktopDialogs* dialogs = nullptr;
  void beginEdit(long index) override { edits.push_back("begin " + std::to_string(index)); }
  void endEdit(long index) override { edits.push_back("end " + std::to_string(index)); }
  uint64_t getTicks() const override { return ticks; }
  DesktopDialogs* getDesktopDialogs() override { return dialogs; }
};

// Fills its rectangle with one colour and records every event.
class ProbeView : public CView {
 public:
  ProbeView(const CRect& size, CColor color, int* destroyed = nullptr)
      : CView(size), color(color), destroyed(destroyed) {}
  ~ProbeView() override {
    if (destroyed) ++*destroyed;
  }

  void draw(CDrawContext* context) override {
    ++draws;
    if (color.alpha) {
      context->setFillColor(color);
      context->drawRect(size, kDrawFilled);
    }
    setDirty(false);
  }
  CMouseEventResult onMouseDown(const CPoint& p, CButtonState b) override {
    return record("down", p, b);
  }
  CMouseEventResult onMouseMoved(const CPoint& p, CButtonState b) override {
    return record("moved", p, b);
  }
  CMouseEventResult onMouseUp(const CPoint& p, CButtonState b) override {
    return record("up", p, b);
  }
  CMouseEventResult onMouseEntered(const CPoint& p, CButtonState b) override {
    return record("entered", p, b);
  }
  CMouseEventResult onMouseExited(const CPoint& p, CButtonState b) override {
    return record("exited", p, b);
  }
  using CView::onWheel;
  bool onWheel(const CPoint&, float distance, CButtonState) override {
    events.push_back("wheel " + std::to_string(static_cast<int>(distance)));
    return wheelHandled;
  }

  CColor color;
  int* destroyed;
  int draws = 0;
  std::vector<std::string> events;
  CButtonState lastButtons = 0;
  CMouseEventResult downResult = kMouseEventHandled;
  bool wheelHandled = true;

 private:
  CMouseEventResult record(const char* what, const CPoint&, CButtonState b) {
    events.emplace_back(what);
    lastButtons = b;
    return std::string(what) == "down" ? downResult : kMouseEventHandled;
  }
};

class HeadlessFrameTest {
 public:
  explicit HeadlessFrameTest(CRect size = CRect(0, 0, 200, 120)) {
    auto platform = std::make_unique<HeadlessWindow>(static_cast<int>(size.getWidth()),
                                                     static_cast<int>(size.getHeight()));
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
  void click(CPoint p, CButtonState buttons = kLButton) {
    frame->platformOnMouseDown(p, buttons);
    frame->platformOnMouseUp(p, buttons);
  }

  RecordingEditor editor;
  HeadlessWindow* window = nullptr;
  CFrame* frame = nullptr;
};
