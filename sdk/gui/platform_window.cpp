/*
 * Chooses the window a frame shows in and copies back-buffer areas onto its surface with cairo.
 */
#include "sdk/gui/platform_window.h"

#include <cairo.h>

#include <cstdint>

#include "sdk/gui/headless_window.h"
#include "sdk/gui/x11_window.h"

std::unique_ptr<PlatformWindow> makePlatformWindow(void* parent, int width, int height) {
  if (parent) {
    // The parent pointer carries an X11 Window id as an integer.
    auto id = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
    // When makeX11Window returns null, the headless window is used instead.
    if (auto window = makeX11Window(id, width, height)) return window;
  }
  // Without a display the frame still works; nothing is shown.
  return std::make_unique<HeadlessWindow>(width, height);
}

void copyBackBufferArea(cairo_surface_t* target, cairo_surface_t* backBuffer, const CRect& area) {
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
  cairo_clip(cr);
  cairo_set_source_surface(cr, backBuffer, 0, 0);
  // SOURCE replaces the target's pixels instead of blending over them. The clip keeps this to the
  // area, and the back buffer sits at 0,0, so both surfaces share coordinates.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
}
