/*
 * Carries out the frame's single modal view: the view is drawn after everything else and receives
 * the pointer events. The modal pointer is cleared by closeModal or when the frame removes that
 * view, so it never outlives its place among the children.
 */
#include "editor/my_frame.h"

#include <cstring>

#include "sdk/gui/cdrawcontext.h"

MyFrame::MyFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor)
    : CFrame(size, parent, editor) {}

MyFrame::MyFrame(const CRect& size, std::unique_ptr<PlatformWindow> window,
                 VSTGUIEditorInterface* editor)
    : CFrame(size, std::move(window), editor) {}

bool MyFrame::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "MyFrame") == 0) || CFrame::isTypeOf(name);
}

void MyFrame::closeModal() {
  modal = nullptr;
  // Redraws the whole window so no trace of the modal view stays on screen.
  invalid();
}

void MyFrame::viewRemoved(CView* view) {
  // Clears the pointer before the base class removes the view, so no later event or draw reaches a
  // removed view.
  if (view == modal) modal = nullptr;
  CFrame::viewRemoved(view);
}

void MyFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
  if (!context || updateRect.isEmpty()) return;
  CRememberGuard<CDrawContext> guard(context);
  CFrame::drawRect(context, updateRect);
  // Drawn last and unclipped by its own rectangle: a popped-up list reaches
  // beyond the view that shows it.
  CView* view = modal;
  if (!view || !view->getViewSize().rectMeets(updateRect)) return;
  CRect savedClip;
  context->getClipRect(savedClip);
  // The clip is the update area bounded by the frame's own clip, not by the modal view's
  // rectangle. This lets a list draw beyond the view that opened it. The saved clip comes back
  // afterwards.
  CRect clip = updateRect;
  clip.bound(savedClip);
  context->setClipRect(clip);
  view->drawRect(context, updateRect);
  context->setClipRect(savedClip);
}

CMouseEventResult MyFrame::onMouseDown(const CPoint& where, CButtonState buttons) {
  // While a modal view is set it alone gets the event, wherever the point lies; the frame's other
  // children get nothing.
  if (modal) return toModal([&](CView* view) { return view->onMouseDown(where, buttons); });
  return CFrame::onMouseDown(where, buttons);
}

CMouseEventResult MyFrame::onMouseUp(const CPoint& where, CButtonState buttons) {
  if (modal) return toModal([&](CView* view) { return view->onMouseUp(where, buttons); });
  return CFrame::onMouseUp(where, buttons);
}

CMouseEventResult MyFrame::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (modal) return toModal([&](CView* view) { return view->onMouseMoved(where, buttons); });
  return CFrame::onMouseMoved(where, buttons);
}

bool MyFrame::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                      CButtonState buttons) {
  if (modal)
    return toModal([&](CView* view) { return view->onWheel(where, axis, distance, buttons); });
  return CFrame::onWheel(where, axis, distance, buttons);
}

void MyFrame::idle() {
  // Marking the frame dirty at each idle step keeps the modal view drawn over views that redraw
  // themselves.
  if (modal) setDirty(true);
  CFrame::idle();
}
