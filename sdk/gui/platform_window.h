// The one small interface between a frame and the window system.  A frame
// draws into its own back buffer; the platform window shows parts of it and
// hands the window's events back to the frame.
#pragma once

#include <memory>

#include "sdk/gui/cbuttonstate.h"
#include "sdk/gui/cgeometry.h"

typedef struct _cairo_surface cairo_surface_t;
class CFrame;

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;

  // Shows the area of the back buffer on the screen.
  virtual void present(cairo_surface_t* backBuffer, const CRect& area) = 0;
  // Reads the window's pending events and hands them to the frame.  Runs
  // on the window's thread only.
  virtual void pumpEvents(CFrame& frame) = 0;
  // Buttons and modifiers held now, and the pointer in frame coordinates.
  virtual CButtonState currentButtons() const = 0;
  virtual CPoint mouseLocation() const = 0;
  virtual void setCursor(CCursorType cursor) = 0;
  // The frame has a view that wants the keys.
  virtual void setKeyboardFocus(bool wanted) = 0;
};

// Copies the area of the back buffer onto a target surface, replacing what
// was there.
void copyBackBufferArea(cairo_surface_t* target, cairo_surface_t* backBuffer, const CRect& area);

// A window on the host's parent window (an X11 Window id), or the headless
// window when there is no parent, no display or no such parent window.
std::unique_ptr<PlatformWindow> makePlatformWindow(void* parent, int width, int height);
