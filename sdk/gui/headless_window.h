// A platform window without a display: an offscreen image that receives
// what the frame shows.  Tests inject events through the frame's platform
// entries and read pixels or a PNG of the result.
#pragma once

#include "sdk/gui/ccolor.h"
#include "sdk/gui/platform_window.h"

class HeadlessWindow : public PlatformWindow {
 public:
  HeadlessWindow(int width, int height);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  void present(cairo_surface_t* backBuffer, const CRect& area) override;
  void pumpEvents(CFrame&) override {}
  CButtonState currentButtons() const override { return buttons; }
  CPoint mouseLocation() const override { return mouse; }
  void setCursor(CCursorType type) override { cursor = type; }
  void setKeyboardFocus(bool wanted) override { keyboardFocus = wanted; }

  // What tests set and read.
  void setCurrentButtons(CButtonState state) { buttons = state; }
  void setMouseLocation(const CPoint& where) { mouse = where; }
  CCursorType getCursor() const { return cursor; }
  bool hasKeyboardFocus() const { return keyboardFocus; }
  int getPresentCount() const { return presentCount; }
  // The pixel as shown (opaque).
  CColor pixel(int x, int y) const;
  bool writePNG(const char* path) const;

 private:
  cairo_surface_t* screen = nullptr;
  CButtonState buttons = 0;
  CPoint mouse;
  CCursorType cursor = kCursorDefault;
  bool keyboardFocus = false;
  int presentCount = 0;
};
