// The editor window's frame: the kit's frame with one modal view.  While a
// modal view is set it receives every mouse press, release, move and wheel
// turn of the window and is drawn on top of everything else; each idle
// step then redraws the whole window, so it stays on top of views that
// redraw themselves.  The band shape switches show their lists this way.
#pragma once

#include <memory>

#include "sdk/gui/cframe.h"

class MyFrame : public CFrame {
 public:
  // parent: the host's window; a frame without one draws offscreen.
  MyFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor);
  MyFrame(const CRect& size, std::unique_ptr<PlatformWindow> window,
          VSTGUIEditorInterface* editor);

  // The view stays a child of the frame, owned by it; the caller redraws.
  void makeModal(CView* view) { modal = view; }
  // Clears the modal view and redraws the window.
  void closeModal();
  virtual CView* getModal() const { return modal; }
  void setGetsFocus(bool state) { getsFocus = state; }

  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
               CButtonState buttons) override;
  using CFrame::onWheel;
  void idle() override;

  bool isTypeOf(const char* name) const override;

 protected:
  // A modal view that leaves the frame stops being modal.
  void viewRemoved(CView* view) override;

 private:
  // Runs the modal view's handler, holding the view while it runs.
  template <class Handle>
  auto toModal(Handle handle) {
    CRememberGuard<CView> guard(modal);
    return handle(modal);
  }

  CView* modal = nullptr;
  bool getsFocus = true;
};
