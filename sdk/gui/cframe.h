// The top view of a window.  It owns its views (they are released on
// close), draws into a back buffer that serves the window's exposes without
// drawing again, routes the platform's mouse, wheel and key events, keeps
// the focus view, the view under the pointer and a popup layer, and hands
// gesture brackets and the tick count on to its editor.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/gui/cviewcontainer.h"
#include "sdk/gui/platform_window.h"
#include "sdk/gui/vstguieditorinterface.h"

typedef struct _cairo_surface cairo_surface_t;

class CFrame : public CViewContainer {
 public:
  // parent: the host's window (an X11 Window id); null gives a headless
  // frame.
  CFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor);
  // A frame on a platform window of the caller's choice.
  CFrame(const CRect& size, std::unique_ptr<PlatformWindow> window,
         VSTGUIEditorInterface* editor);
  ~CFrame() override;

  // Releases every view, closes the window and drops the reference the
  // frame was made with.
  virtual void close();
  bool isClosed() const { return closed; }

  // Redraws the views marked dirty (through invalidateDirtyViews).
  virtual void idle();
  void invalidateDirtyViews() override;
  // Draws the pending redraws now and shows them.
  void doIdleStuff();
  void invalid() override { invalidRect(size); }
  // Queues a redraw of the area; any thread may call it.
  void invalidRect(const CRect& rect) override;

  CButtonState getCurrentMouseButtons() const;
  CPoint getCurrentMouseLocation() const;
  void setCursor(CCursorType cursor);
  CCursorType getCursor() const { return cursor; }

  // The focus view gets the keys; the old one is told with looseFocus, the
  // new one with takeFocus.
  void setFocusView(CView* view);
  CView* getFocusView() const { return focusView; }
  CView* getMouseInsideView() const { return mouseInsideView; }

  uint64_t getTicks() const;
  VSTGUIEditorInterface* getEditor() const { return editor; }
  void beginEdit(long index);
  void endEdit(long index);
  DesktopDialogs* getDesktopDialogs() const;

  // A popup (an open option menu) lies over every view and receives every
  // mouse, wheel and key event until it is closed.  The frame owns it.
  void openPopup(CView* view);
  void closePopup();
  CView* getPopup() const { return popup; }

  // Entries of the platform window: a window event, handled, then the
  // redraws it caused.  Mouse points are frame coordinates.
  virtual CMouseEventResult platformOnMouseDown(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult platformOnMouseMoved(const CPoint& where, CButtonState buttons);
  virtual CMouseEventResult platformOnMouseUp(const CPoint& where, CButtonState buttons);
  // The pointer left the window.
  virtual void platformOnMouseExited(CButtonState buttons);
  // Another client took the pointer (a host's menu, the window manager),
  // or the window was hidden: a press in progress ends as a release would,
  // then the pointer counts as gone from the window.
  virtual void platformOnPointerGrabLost(CButtonState buttons);
  // The keys went to another window (the user clicked into the host): the
  // focus view's entry ends as a click elsewhere in the window ends it.
  virtual void platformOnFocusOut();
  virtual bool platformOnWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                               CButtonState buttons);
  virtual bool platformOnKeyDown(VstKeyCode& key);
  virtual bool platformOnKeyUp(VstKeyCode& key);
  // The window needs the area again: shown from the back buffer.
  void platformOnExpose(const CRect& area);
  // Reads the window's pending events (the editor's idle calls it).
  void pumpPlatformEvents();

  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
               CButtonState buttons) override;
  using CViewContainer::onWheel;
  int32_t onKeyDown(VstKeyCode& key) override;
  int32_t onKeyUp(VstKeyCode& key) override;

  bool isFrame() const override { return true; }
  bool attached(CView* parent) override;
  bool isTypeOf(const char* name) const override;

  PlatformWindow* getPlatformWindow() const { return window.get(); }
  cairo_surface_t* getBackBuffer() const { return backBuffer; }

 protected:
  void viewRemoved(CView* view) override;

 private:
  friend class CViewContainer;
  void init();
  void updateMouseInside(const CPoint& where, CButtonState buttons);
  // The view under the pointer is told that the pointer left.
  void exitMouseInside(CButtonState buttons);
  // Runs a platform event's handling, then draws what it invalidated.
  template <class Result, class Handle>
  Result handleEvent(Result unused, Handle handle);

  VSTGUIEditorInterface* editor;
  std::unique_ptr<PlatformWindow> window;
  cairo_surface_t* backBuffer = nullptr;
  CView* focusView = nullptr;
  CView* mouseInsideView = nullptr;
  CView* popup = nullptr;
  CCursorType cursor = kCursorDefault;
  bool closed = false;
  bool drawing = false;
  bool pumping = false;
  std::mutex pendingLock;
  std::vector<CRect> pending;
};
