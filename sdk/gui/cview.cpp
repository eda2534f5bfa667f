/*
 * Provides the base view: a rectangle in frame coordinates, an optional background bitmap and a
 * dirty flag. Views ask their frame to redraw through invalidRect, which works only while attached
 * and visible; attached and removed set the parent and frame pointers that it needs. The
 * background bitmap is reference-counted, each view holding one reference.
 */
#include "sdk/gui/cview.h"

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"

CView::CView(const CRect& size) : size(size) {}

CView::CView(const CView& other)
    : CBaseObject(other),
      size(other.size),
      pBackground(other.pBackground),
      backOffset(other.backOffset),
      dirty(other.dirty.load()),
      mouseEnabled(other.mouseEnabled),
      visible(other.visible) {
  // The copy holds its own reference, which its destructor gives back.
  if (pBackground) pBackground->remember();
}

CView::~CView() {
  if (pBackground) pBackground->forget();
}

bool CView::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CView") == 0) || CBaseObject::isTypeOf(name);
}

void CView::draw(CDrawContext* context) {
  if (pBackground) context->drawBitmap(pBackground, size, backOffset);
  setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) { draw(context); }

CMouseEventResult CView::onMouseDown(const CPoint&, CButtonState) { return kMouseEventNotHandled; }
CMouseEventResult CView::onMouseUp(const CPoint&, CButtonState) { return kMouseEventNotHandled; }
CMouseEventResult CView::onMouseMoved(const CPoint&, CButtonState) {
  return kMouseEventNotHandled;
}
CMouseEventResult CView::onMouseEntered(const CPoint&, CButtonState) {
  return kMouseEventNotHandled;
}
CMouseEventResult CView::onMouseExited(const CPoint&, CButtonState) {
  return kMouseEventNotHandled;
}

bool CView::onWheel(const CPoint&, float, CButtonState) { return false; }

bool CView::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                    CButtonState buttons) {
  return axis == kMouseWheelAxisY && onWheel(where, distance, buttons);
}

int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

void CView::invalid() { invalidRect(size); }

void CView::invalidRect(const CRect& rect) {
  // A detached or hidden view asks for nothing.
  if (pParentFrame && visible) pParentFrame->invalidRect(rect);
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
  // The old rectangle and then the new one are invalidated, so both areas repaint.
  if (invalidate) invalid();
  size = rect;
  if (invalidate) invalid();
}

void CView::setVisible(bool state) {
  if (visible == state) return;
  // Invalidation happens while visible, before hiding and after showing, since invalidRect skips
  // hidden views.
  if (!state) invalid();
  visible = state;
  if (state) invalid();
}

void CView::setBackground(CBitmap* background) {
  if (background == pBackground) return;
  // The new bitmap is remembered before the old one is forgotten, which matters when dropping the
  // old one would release the new.
  if (background) background->remember();
  if (pBackground) pBackground->forget();
  pBackground = background;
  setDirty(true);
}

bool CView::attached(CView* parent) {
  pParentView = parent;
  pParentFrame = parent ? parent->getFrame() : nullptr;
  return true;
}

bool CView::removed(CView* /*parent*/) {
  pParentView = nullptr;
  pParentFrame = nullptr;
  return true;
}
