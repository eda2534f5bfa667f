/*
 * Keeps an RGB24 cairo image as the screen. present copies the frame's back buffer into it and
 * counts calls, and tests read pixels back or save a PNG.
 */
#include "sdk/gui/headless_window.h"

#include <cairo.h>

#include "sdk/gui/cbitmap.h"

HeadlessWindow::HeadlessWindow(int width, int height)
    : screen(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width),
                                        std::max(1, height))) {}

HeadlessWindow::~HeadlessWindow() { cairo_surface_destroy(screen); }

void HeadlessWindow::present(cairo_surface_t* backBuffer, const CRect& area) {
  copyBackBufferArea(screen, backBuffer, area);
  ++presentCount;
}

CColor HeadlessWindow::pixel(int x, int y) const { return readSurfacePixel(screen, x, y); }

bool HeadlessWindow::writePNG(const char* path) const {
  return path && cairo_surface_write_to_png(screen, path) == CAIRO_STATUS_SUCCESS;
}
