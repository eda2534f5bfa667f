// A view that holds views.  Children are drawn in the order they were added
// (the last on top); the mouse goes to the topmost child under the pointer,
// and on to the ones below it while they answer "not handled".  A child
// that handles a press gets the following moves and the release (capture).
#pragma once

#include <vector>

#include "sdk/gui/ccolor.h"
#include "sdk/gui/cview.h"

class CViewContainer : public CView {
 public:
  explicit CViewContainer(const CRect& size, CFrame* frame = nullptr,
                          CBitmap* background = nullptr);
  ~CViewContainer() override;

  // The container takes over the caller's reference.
  virtual bool addView(CView* view);
  virtual bool removeView(CView* view, bool withForget = true);
  virtual void removeAll(bool withForget = true);
  bool isChild(const CView* view) const;
  long getNbViews() const { return static_cast<long>(children.size()); }
  CView* getView(long index) const;
  // The topmost visible, mouse-enabled view under the point (inside child
  // containers too), or null.
  CView* getViewAt(const CPoint& where) const;
  CView* getMouseDownView() const { return mouseDownView; }

  void setBackgroundColor(const CColor& color) { backgroundColor = color; }
  const CColor& getBackgroundColor() const { return backgroundColor; }

  void draw(CDrawContext* context) override;
  // Repaints the background inside updateRect and every child that has a
  // pixel there.
  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  virtual void drawBackgroundRect(CDrawContext* context, const CRect& area);

  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
               CButtonState buttons) override;
  using CView::onWheel;

  // Asks the frame to redraw every child that is dirty.
  virtual void invalidateDirtyViews();

  bool attached(CView* parent) override;
  bool removed(CView* parent) override;
  bool isContainer() const override { return true; }
  bool isTypeOf(const char* name) const override;

 protected:
  // Offers the point to the children under it, topmost first, until visit
  // answers true.
  template <class Visit>
  bool forEachHitChild(const CPoint& where, Visit visit);
  // A view left this container or one below it.
  virtual void viewRemoved(CView* view);

  std::vector<CView*> children;
  CColor backgroundColor{40, 44, 52, 255};
  CView* mouseDownView = nullptr;
};
