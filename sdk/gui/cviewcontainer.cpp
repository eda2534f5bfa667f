/*
 * Holds child views in a vector, drawn in order and hit-tested in reverse. drawRect clips each
 * child to its own rectangle within the update area; mouse presses and the wheel go through
 * forEachHitChild, which walks a copy of the list and keeps each view alive while its handler
 * runs. A press that a child handles fully sets mouseDownView, which then gets the moves and the
 * release; viewRemoved clears it and passes the news up to the frame. Each child in the list
 * carries one reference the container owns.
 */
#include "sdk/gui/cviewcontainer.h"

#include <algorithm>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size) {
  // A container at the top has no parent to take the frame from, so it is given here.
  pParentFrame = frame;
  if (background) setBackground(background);
}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CViewContainer") == 0) || CView::isTypeOf(name);
}

bool CViewContainer::addView(CView* view) {
  // A null view or one already held is refused, and the caller keeps its reference.
  if (!view || isChild(view)) return false;
  children.push_back(view);
  view->attached(this);
  view->setDirty(true);
  // After attached, so the view knows its frame and the invalidation reaches it.
  view->invalid();
  return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
  auto it = std::find(children.begin(), children.end(), view);
  if (it == children.end()) return false;
  // Invalidated while still attached, so its area is redrawn without it.
  view->invalid();
  children.erase(it);
  viewRemoved(view);
  view->removed(this);
  if (withForget) view->forget();
  return true;
}

void CViewContainer::removeAll(bool withForget) {
  std::vector<CView*> old;
  // The list is emptied first, so the callbacks see no children; nothing is invalidated.
  old.swap(children);
  for (CView* view : old) {
    viewRemoved(view);
    view->removed(this);
    if (withForget) view->forget();
  }
}

void CViewContainer::viewRemoved(CView* view) {
  // The capture is dropped so a later move or release never reaches the removed view.
  if (mouseDownView == view) mouseDownView = nullptr;
  if (pParentView && pParentView->isContainer())
    static_cast<CViewContainer*>(pParentView)->viewRemoved(view);
  else if (pParentFrame && pParentFrame != static_cast<CView*>(this))
    pParentFrame->viewRemoved(view);
}

bool CViewContainer::isChild(const CView* view) const {
  return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(long index) const {
  if (index < 0 || index >= getNbViews()) return nullptr;
  return children[static_cast<size_t>(index)];
}

CView* CViewContainer::getViewAt(const CPoint& where) const {
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    CView* view = *it;
    if (!view->isVisible() || !view->getMouseEnabled() || !view->hitTest(where)) continue;
    if (view->isContainer()) {
      // A container under the point with no hit child inside is returned itself.
      if (CView* inner = static_cast<CViewContainer*>(view)->getViewAt(where)) return inner;
    }
    return view;
  }
  return nullptr;
}

bool CViewContainer::attached(CView* parent) {
  CView::attached(parent);
  for (CView* view : children) view->attached(this);
  return true;
}

bool CViewContainer::removed(CView* parent) {
  CView::removed(parent);
  for (CView* view : children) view->attached(this);
  return true;
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& area) {
  if (pBackground) {
    // Example: an area starting 20 pixels right of the container's left edge with a zero offset
    // draws the bitmap from its x 20, so the piece lines up with the rest.
    CPoint offset(area.left - size.left + backOffset.x, area.top - size.top + backOffset.y);
    context->drawBitmap(pBackground, area, offset);
  } else if (backgroundColor.alpha > 0) {
    CColor saved = context->getFillColor();
    context->setFillColor(backgroundColor);
    context->drawRect(area, kDrawFilled);
    context->setFillColor(saved);
  }
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
  CRect savedClip;
  context->getClipRect(savedClip);
  CRect area = updateRect;
  area.bound(size);
  area.bound(savedClip);
  // Nothing to show: the dirty flag stays as it was.
  if (area.isEmpty()) return;
  context->setClipRect(area);
  drawBackgroundRect(context, area);
  for (size_t i = 0; i < children.size(); ++i) {
    CView* view = children[i];
    if (!view->isVisible() || !view->checkUpdate(area)) continue;
    // A view with a change to show that the area covers only in part is
    // drawn whole too: drawing marks it clean, and the part left out would
    // keep its old picture (the controls a closing list uncovers while a
    // program changes their values).
    if (!view->isContainer() && view->isDirty()) {
      CRect shown = view->getViewSize();
      shown.bound(size);
      CRect covered = shown;
      covered.bound(area);
      if (!(covered == shown)) view->invalid();
    }
    CRect viewClip = view->getViewSize();
    viewClip.bound(area);
    // Each child is clipped to its own rectangle within the area.
    context->setClipRect(viewClip);
    view->drawRect(context, area);
  }
  context->setClipRect(savedClip);
  // Only this container's flag is cleared; children clear their own when drawn.
  CView::setDirty(false);
}

template <class Visit>
bool CViewContainer::forEachHitChild(const CPoint& where, Visit visit) {
  // A copy, topmost first: a handler may add or remove views.
  std::vector<CView*> order(children.rbegin(), children.rend());
  for (CView* view : order) {
    // A view removed by an earlier handler is skipped.
    if (!isChild(view) || !view->isVisible() || !view->getMouseEnabled() ||
        !view->hitTest(where))
      continue;
    // The guard keeps the view alive while its handler runs, even if that removes it.
    CRememberGuard<CView> guard(view);
    if (visit(view)) return true;
  }
  return false;
}

CMouseEventResult CViewContainer::onMouseDown(const CPoint& where, CButtonState buttons) {
  CMouseEventResult result = kMouseEventNotHandled;
  forEachHitChild(where, [&](CView* view) {
    result = view->onMouseDown(where, buttons);
    // Only a full kMouseEventHandled captures the mouse; the first answer other than not handled
    // ends the walk.
    if (result == kMouseEventHandled && isChild(view)) mouseDownView = view;
    return result != kMouseEventNotHandled;
  });
  return result;
}

CMouseEventResult CViewContainer::onMouseMoved(const CPoint& where, CButtonState buttons) {
  // A captured view gets the moves even outside its rectangle.
  if (mouseDownView) {
    CRememberGuard<CView> guard(mouseDownView);
    return mouseDownView->onMouseMoved(where, buttons);
  }
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    CView* view = *it;
    if (view->isVisible() && view->getMouseEnabled() && view->hitTest(where)) {
      CRememberGuard<CView> guard(view);
      // Without capture only the topmost view under the point is asked; a not handled answer goes
      // no further.
      return view->onMouseMoved(where, buttons);
    }
  }
  return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(const CPoint& where, CButtonState buttons) {
  CView* view = mouseDownView;
  if (!view) return kMouseEventNotHandled;
  // The capture ends before the handler runs, so a new press inside it starts fresh.
  mouseDownView = nullptr;
  CRememberGuard<CView> guard(view);
  return view->onMouseUp(where, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                             CButtonState buttons) {
  return forEachHitChild(
      where, [&](CView* view) { return view->onWheel(where, axis, distance, buttons); });
}

void CViewContainer::invalidateDirtyViews() {
  // A dirty container is redrawn whole and its children are not visited.
  if (CView::isDirty()) {
    invalid();
    CView::setDirty(false);
    return;
  }
  for (CView* view : children) {
    if (!view->isVisible()) continue;
    if (view->isContainer())
      static_cast<CViewContainer*>(view)->invalidateDirtyViews();
    else if (view->isDirty())
      view->invalid();
  }
}
