/*
 * Runs the root view: it owns the platform window and an RGB24 back buffer the size of the frame.
 * invalidRect queues whole-pixel areas under pendingLock; doIdleStuff takes the queue, draws each
 * area into the back buffer and presents it to the window. Platform events go through handleEvent,
 * which holds the frame, routes them to the popup, the focus view or the container, and then
 * draws. close() removes the views; while pumpEvents runs it leaves the window for
 * pumpPlatformEvents to drop.
 */
#include "sdk/gui/cframe.h"

#include <cairo.h>

#include <chrono>
#include <cmath>

#include "sdk/gui/cdrawcontext.h"

uint64_t guiDefaultTicks() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  auto sixtieths = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 60>>>(now);
  // The result is milliseconds stepping in whole sixtieths of a second: one sixtieth gives 1000/60
  // = 16, two give 33, sixty give 1000.
  return static_cast<uint64_t>(sixtieths.count()) * 1000 / 60;
}

CFrame::CFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor)
    : CViewContainer(size, nullptr),
      editor(editor),
      window(makePlatformWindow(parent, static_cast<int>(size.getWidth()),
                                static_cast<int>(size.getHeight()))) {
  init();
}

CFrame::CFrame(const CRect& size, std::unique_ptr<PlatformWindow> platformWindow,
               VSTGUIEditorInterface* editor)
    : CViewContainer(size, nullptr), editor(editor), window(std::move(platformWindow)) {
  init();
}

void CFrame::init() {
  pParentFrame = this;
  // The buffer is at least 1x1, so a frame of zero size still gets a surface.
  int w = std::max(1, static_cast<int>(size.getWidth()));
  int h = std::max(1, static_cast<int>(size.getHeight()));
  backBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  invalid();
}

CFrame::~CFrame() {
  // closed is set first so events and idle calls during teardown are ignored; the window goes
  // before the back buffer it presents.
  closed = true;
  focusView = mouseInsideView = popup = nullptr;
  removeAll(true);
  window.reset();
  if (backBuffer) cairo_surface_destroy(backBuffer);
}

bool CFrame::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CFrame") == 0) || CViewContainer::isTypeOf(name);
}

bool CFrame::attached(CView*) { return false; }

void CFrame::close() {
  if (closed) return;
  closed = true;
  // An open text entry is abandoned, not committed: the editor is going.
  focusView = mouseInsideView = popup = nullptr;
  mouseDownView = nullptr;
  // The view pointers are cleared before the views go, so viewRemoved finds nothing to reset and
  // leaves the window's keyboard focus alone.
  removeAll(true);
  // A window still reading its events goes when the reading is over.
  if (!pumping) window.reset();
  forget();
}

void CFrame::viewRemoved(CView* view) {
  CViewContainer::viewRemoved(view);
  if (focusView == view) {
    focusView = nullptr;
    if (window) window->setKeyboardFocus(false);
  }
  if (mouseInsideView == view) mouseInsideView = nullptr;
  if (popup == view) popup = nullptr;
}

void CFrame::invalidRect(const CRect& rect) {
  // Whole pixels: a partly covered pixel is redrawn.
  CRect area(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right),
             std::ceil(rect.bottom));
  // Example: 2.3,4.7 to 5.1,6.0 becomes 2,4 to 6,6, then is cut to the frame.
  area.bound(size);
  if (area.isEmpty()) return;
  std::lock_guard<std::mutex> lock(pendingLock);
  for (CRect& r : pending) {
    CRect common = r;
    common.bound(area);
    if (common == area) return;  // already queued
  }
  pending.push_back(area);
  // Past 32 queued areas they merge into one bounding rect: more is redrawn, but the queue stays
  // short.
  if (pending.size() > 32) {
    CRect all;
    for (const CRect& r : pending) all.unite(r);
    pending.assign(1, all);
  }
}

void CFrame::doIdleStuff() {
  // The drawing flag keeps a view that calls back into idle while it draws from starting a nested
  // pass.
  if (closed || drawing || !backBuffer) return;
  // A second round draws whole what the first drew only in part (views
  // with a change to show); a view that asks again while it draws waits
  // for the next call.
  for (int round = 0; round < 2; ++round) {
    std::vector<CRect> work;
    {
      std::lock_guard<std::mutex> lock(pendingLock);
      // Swapping under the lock lets new areas be queued while this batch draws.
      work.swap(pending);
    }
    if (work.empty()) return;
    drawing = true;
    auto* context = new CDrawContext(backBuffer);
    for (const CRect& area : work) {
      // Each area starts from the whole-surface clip, so one area's drawing does not limit the
      // next.
      context->resetClipRect();
      drawRect(context, area);
    }
    context->forget();
    cairo_surface_flush(backBuffer);
    if (window)
      for (const CRect& area : work) window->present(backBuffer, area);
    drawing = false;
  }
}

void CFrame::idle() { invalidateDirtyViews(); }

void CFrame::invalidateDirtyViews() {
  if (closed) return;
  CViewContainer::invalidateDirtyViews();
  doIdleStuff();
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
  if (!context || updateRect.isEmpty()) return;
  CRememberGuard<CDrawContext> guard(context);
  // The container keeps to the context's clip and restores it.
  CViewContainer::drawRect(context, updateRect);
}

void CFrame::platformOnExpose(const CRect& area) {
  doIdleStuff();
  // Idle drawing runs first so the exposed area shows the latest queued changes.
  if (window && backBuffer) window->present(backBuffer, area);
}

void CFrame::pumpPlatformEvents() {
  if (!closed && window) {
    CRememberGuard<CFrame> guard(this);
    // pumping makes close() leave the window in place; if the frame was closed meanwhile, the
    // window is dropped here after the pump returns.
    pumping = true;
    window->pumpEvents(*this);
    pumping = false;
    if (closed) window.reset();
  }
}

CButtonState CFrame::getCurrentMouseButtons() const {
  return window ? window->currentButtons() : 0;
}

CPoint CFrame::getCurrentMouseLocation() const {
  return window ? window->mouseLocation() : CPoint();
}

void CFrame::setCursor(CCursorType type) {
  cursor = type;
  if (window) window->setCursor(type);
}

void CFrame::setFocusView(CView* view) {
  if (view == focusView || closed) return;
  CView* old = focusView;
  focusView = view;
  if (old) old->looseFocus();
  // looseFocus may have moved the focus again.
  if (focusView == view && view) view->takeFocus();
  if (window) window->setKeyboardFocus(focusView != nullptr);
}

uint64_t CFrame::getTicks() const { return editor ? editor->getTicks() : guiDefaultTicks(); }

void CFrame::beginEdit(long index) {
  if (editor) editor->beginEdit(index);
}

void CFrame::endEdit(long index) {
  if (editor) editor->endEdit(index);
}

DesktopDialogs* CFrame::getDesktopDialogs() const {
  return editor ? editor->getDesktopDialogs() : nullptr;
}

void CFrame::openPopup(CView* view) {
  if (!view || closed) return;
  // Only one popup is open at a time; a previous one is removed first.
  closePopup();
  popup = view;
  addView(view);
}

void CFrame::closePopup() {
  CView* view = popup;
  if (!view) return;
  popup = nullptr;
  removeView(view, true);
}

void CFrame::updateMouseInside(const CPoint& where, CButtonState buttons) {
  // Hover is frozen during a drag and while a popup is open.
  if (mouseDownView || popup) return;
  CView* now = getViewAt(where);
  if (now == mouseInsideView) return;
  if (CView* old = mouseInsideView) {
    // mouseInsideView is cleared before the exit callback, so a handler that re-enters sees no
    // stale hover view.
    mouseInsideView = nullptr;
    CRememberGuard<CView> guard(old);
    old->onMouseExited(where, buttons);
  }
  // A view with no parent view is never recorded as hovered.
  if (now && (now->getParentView() != nullptr)) {
    mouseInsideView = now;
    CRememberGuard<CView> guard(now);
    now->onMouseEntered(where, buttons);
  }
}

template <class Result, class Handle>
Result CFrame::handleEvent(Result unused, Handle handle) {
  // After close, events return the given not-handled value without being dispatched.
  if (closed) return unused;
  CRememberGuard<CFrame> guard(this);
  Result result = handle();
  // Drawing right after the handler shows its changes without waiting for the next idle call.
  doIdleStuff();
  return result;
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& where, CButtonState buttons) {
  return handleEvent(kMouseEventNotHandled, [&] {
    // A press outside the focus view ends its entry.
    if (focusView && !popup && !focusView->hitTest(where)) setFocusView(nullptr);
    updateMouseInside(where, buttons);
    return onMouseDown(where, buttons);
  });
}

CMouseEventResult CFrame::platformOnMouseMoved(const CPoint& where, CButtonState buttons) {
  return handleEvent(kMouseEventNotHandled, [&] {
    updateMouseInside(where, buttons);
    return onMouseMoved(where, buttons);
  });
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& where, CButtonState buttons) {
  return handleEvent(kMouseEventNotHandled, [&] {
    CMouseEventResult result = onMouseUp(where, buttons);
    // The release is dispatched before hover is updated, with the button bits masked off since
    // they are now up.
    updateMouseInside(where, buttons & ~kButtonMask);
    return result;
  });
}

void CFrame::exitMouseInside(CButtonState buttons) {
  if (CView* old = mouseInsideView) {
    mouseInsideView = nullptr;
    CRememberGuard<CView> viewGuard(old);
    old->onMouseExited(getCurrentMouseLocation(), buttons);
  }
}

void CFrame::platformOnMouseExited(CButtonState buttons) {
  // While a drag is under way, leaving the window does not end hover; the drag keeps its view.
  if (mouseDownView) return;
  handleEvent(false, [&] {
    exitMouseInside(buttons);
    return true;
  });
}

void CFrame::platformOnPointerGrabLost(CButtonState buttons) {
  handleEvent(false, [&] {
    // Losing the grab ends a drag with a made-up release at the current pointer location.
    if (mouseDownView) onMouseUp(getCurrentMouseLocation(), buttons);
    exitMouseInside(buttons);
    return true;
  });
}

void CFrame::platformOnFocusOut() {
  handleEvent(false, [&] {
    setFocusView(nullptr);
    return true;
  });
}

bool CFrame::platformOnWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                             CButtonState buttons) {
  return handleEvent(false, [&] { return onWheel(where, axis, distance, buttons); });
}

bool CFrame::platformOnKeyDown(VstKeyCode& key) {
  // Only a key handler returning 1 counts as handled; -1 from no receiver and any other value
  // count as not handled.
  return handleEvent(false, [&] { return onKeyDown(key) == 1; });
}

bool CFrame::platformOnKeyUp(VstKeyCode& key) {
  return handleEvent(false, [&] { return onKeyUp(key) == 1; });
}

CMouseEventResult CFrame::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (CView* view = popup) {
    CRememberGuard<CView> guard(view);
    return view->onMouseDown(where, buttons);
  }
  return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(const CPoint& where, CButtonState buttons) {
  // With a popup open and no view holding the mouse, the release goes nowhere.
  if (popup && !mouseDownView) return kMouseEventNotHandled;
  return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (CView* view = popup) {
    CRememberGuard<CView> guard(view);
    return view->onMouseMoved(where, buttons);
  }
  return CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                     CButtonState buttons) {
  if (popup) return true;  // nothing turns under an open popup
  return CViewContainer::onWheel(where, axis, distance, buttons);
}

int32_t CFrame::onKeyDown(VstKeyCode& key) {
  // Keys go to the popup first, then to the focus view; -1 means no view took them.
  if (CView* view = popup) {
    CRememberGuard<CView> guard(view);
    return view->onKeyDown(key);
  }
  if (CView* view = focusView) {
    CRememberGuard<CView> guard(view);
    return view->onKeyDown(key);
  }
  return -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& key) {
  if (CView* view = popup) return view->onKeyUp(key);
  if (CView* view = focusView) return view->onKeyUp(key);
  return -1;
}
