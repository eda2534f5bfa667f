#include "headless_window.h"

#include <cairo.h>

#include "cbitmap.h"

HeadlessWindow::HeadlessWindow(int width, int height)
    : screen(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width),
                                        std::max(1, height))) {}

HeadlessWindow::~HeadlessWindow() { cairo_surface_destroy(screen); }

void HeadlessWindow::present(cairo_surface_t* backBuffer, const CRect& area) {
  cairo_t* cr = cairo_create(screen);
  cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
  cairo_clip(cr);
  cairo_set_source_surface(cr, backBuffer, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(screen);
  ++presentCount;
}

CColor HeadlessWindow::pixel(int x, int y) const { return readSurfacePixel(screen, x, y); }

bool HeadlessWindow::writePNG(const char* path) const {
  return path && cairo_surface_write_to_png(screen, path) == CAIRO_STATUS_SUCCESS;
}
