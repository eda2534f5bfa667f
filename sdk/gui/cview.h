// The base of everything drawn in a frame.  Views live in frame
// coordinates; a container does not move its children's origin.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/gui/cbaseobject.h"
#include "sdk/gui/cbuttonstate.h"
#include "sdk/gui/cgeometry.h"

class CBitmap;
class CDrawContext;
class CFrame;
struct VstKeyCode;

class CView : public CBaseObject {
 public:
  explicit CView(const CRect& size);
  // A copy is detached: no parent, no frame, one reference.
  CView(const CView& other);
  CView& operator=(const CView&) = delete;
  ~CView() override;

  // Draws the view; the default draws the background bitmap from its offset.
  virtual void draw(CDrawContext* context);
  // Draws the part of the view inside updateRect; the clip is set already.
  virtual void drawRect(CDrawContext* context, const CRect& updateRect);
  // The view has a pixel inside updateRect.
  virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }

  // Mouse handlers: points are frame coordinates.
  virtual CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons);
  // The wheel: the axis form hands vertical turns to the simple form.  A
  // class that overrides one form adds `using CView::onWheel;` (or its base's)
  // so that the other stays visible.
  virtual bool onWheel(const CPoint& where, float distance, CButtonState buttons);
  virtual bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                       CButtonState buttons);
  // Keys reach the focus view: 1 used, -1 not used.
  virtual int32_t onKeyDown(VstKeyCode& key);
  virtual int32_t onKeyUp(VstKeyCode& key);

  // Keyboard focus, given and taken by the frame (CFrame::setFocusView).
  virtual void takeFocus() {}
  virtual void looseFocus() {}

  // Redraw at the frame's next idle; any thread may call it.
  virtual void setDirty(bool dirty = true) { this->dirty.store(dirty, std::memory_order_relaxed); }
  virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
  // Redraws the view as soon as the frame handles its pending redraws.
  virtual void invalid();
  virtual void invalidRect(const CRect& rect);

  virtual void setViewSize(const CRect& rect, bool invalidate = true);
  const CRect& getViewSize() const { return size; }
  CRect& getViewSize(CRect& rect) const {
    rect = size;
    return rect;
  }
  CCoord getWidth() const { return size.getWidth(); }
  CCoord getHeight() const { return size.getHeight(); }
  // The point lies on the view.
  virtual bool hitTest(const CPoint& where) const { return size.pointInside(where); }

  void setMouseEnabled(bool enabled) { mouseEnabled = enabled; }
  bool getMouseEnabled() const { return mouseEnabled; }
  void setVisible(bool state);
  bool isVisible() const { return visible; }

  // The view keeps a reference on its background.
  virtual void setBackground(CBitmap* background);
  CBitmap* getBackground() const { return pBackground; }
  void setBackOffset(const CPoint& offset) { backOffset = offset; }
  const CPoint& getBackOffset() const { return backOffset; }

  CFrame* getFrame() const { return pParentFrame; }
  CView* getParentView() const { return pParentView; }
  bool isAttached() const { return pParentView != nullptr || isFrame(); }
  // Called when the view joins or leaves a container.
  virtual bool attached(CView* parent);
  virtual bool removed(CView* parent);
  virtual bool isFrame() const { return false; }
  virtual bool isContainer() const { return false; }

  // A member-wise copy, or null for views that cannot be copied.
  virtual CView* newCopy() const { return nullptr; }
  bool isTypeOf(const char* name) const override;

 protected:
  CRect size;
  CFrame* pParentFrame = nullptr;
  CView* pParentView = nullptr;
  CBitmap* pBackground = nullptr;
  CPoint backOffset;
  std::atomic<bool> dirty{false};
  bool mouseEnabled = true;
  bool visible = true;
};
