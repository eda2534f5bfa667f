// A view that fills its rectangle with one colour and records every event
// that reaches it, for tests of event routing and drawing.
#pragma once

#include <string>
#include <vector>

#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cview.h"

// Fills its rectangle with one colour and records every event.
class ProbeView : public CView {
 public:
  // destroyed, when given, is raised by one as this view is destroyed, so a test can see when its
  // owner freed it.
  ProbeView(const CRect& size, CColor color, int* destroyed = nullptr)
      : CView(size), color(color), destroyed(destroyed) {}
  ~ProbeView() override {
    if (destroyed) ++*destroyed;
  }

  // Fills only when the colour's alpha is nonzero, so a transparent probe leaves what is beneath;
  // clearing the dirty flag after each draw lets the draws count show only redraws asked for
  // since.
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
  void takeFocus() override { events.emplace_back("focus"); }
  void looseFocus() override { events.emplace_back("unfocus"); }
  using CView::onWheel;
  bool onWheel(const CPoint&, float distance, CButtonState) override {
    // The distance is truncated, so 1.7 is recorded as "wheel 1".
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
  // Only "down" answers downResult, so a test can refuse a press; every other mouse event answers
  // handled, and each one stores its buttons in lastButtons.
  CMouseEventResult record(const char* what, const CPoint&, CButtonState b) {
    events.emplace_back(what);
    lastButtons = b;
    return std::string(what) == "down" ? downResult : kMouseEventHandled;
  }
};
