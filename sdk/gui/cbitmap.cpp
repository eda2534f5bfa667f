/*
 * Turns embedded or in-memory PNG bytes into cairo image surfaces and reads pixels back as
 * straight-alpha colours. PNG bytes reach cairo through a stream callback that reads from a
 * bounded cursor. A failed decode or allocation leaves the bitmap without a surface, which
 * isLoaded() reports. Resources are found by a linear search by name over guiResources().
 */
#include "sdk/gui/cbitmap.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/gui_resources.h"

namespace {

// Cursor over the PNG bytes; position never passes size.
struct PngReader {
  const unsigned char* data;
  size_t size;
  size_t position;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // The test uses the bytes remaining, so position plus length cannot overflow; a short read fails
  // the decode instead of reading past the end.
  if (length > reader->size - reader->position) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

const GuiResource* findGuiResource(const char* name) {
  if (!name) return nullptr;
  for (const GuiResource& resource : guiResources())
    if (std::strcmp(resource.name, name) == 0) return &resource;
  return nullptr;
}

CBitmap::CBitmap(long id) : resourceId(id) {
  // Only PNG images are embedded; the other extensions are looked for in
  // their order so that a name never resolves differently.
  static constexpr const char* kExtensions[] = {"png", "bmp", "jpg", "pict"};
  for (const char* extension : kExtensions) {
    char name[64];
    // Id 42 with "png" gives the name "bmp00042.png".
    std::snprintf(name, sizeof name, "bmp%05ld.%s", id, extension);
    if (const GuiResource* resource = findGuiResource(name)) {
      // A match with any other extension ends the search without loading, so the bitmap stays
      // empty rather than trying the later extensions.
      if (std::strcmp(extension, "png") == 0) loadPNG(resource->data, resource->size);
      return;
    }
  }
}

CBitmap::CBitmap(const unsigned char* pngData, size_t size) { loadPNG(pngData, size); }

CBitmap::CBitmap(CCoord width, CCoord height) {
  int w = static_cast<int>(width);
  int h = static_cast<int>(height);
  // Sizes are truncated to int, so a width below 1 makes no surface.
  if (w <= 0 || h <= 0) return;
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // cairo hands back an error surface rather than null, and that surface still has to be
  // destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
}

CBitmap::~CBitmap() {
  if (surface) cairo_surface_destroy(surface);
}

void CBitmap::loadPNG(const unsigned char* data, size_t size) {
  if (!data || size == 0) return;
  PngReader reader{data, size, 0};
  cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(readPng, &reader);
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    return;
  }
  surface = loaded;
}

CCoord CBitmap::getWidth() const { return surface ? cairo_image_surface_get_width(surface) : 0; }

CCoord CBitmap::getHeight() const {
  return surface ? cairo_image_surface_get_height(surface) : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
  if (context) context->drawBitmap(this, dest, offset, alpha);
}

CColor CBitmap::getPixel(int x, int y) const { return readSurfacePixel(surface, x, y); }

bool CBitmap::writePNG(const char* path) const {
  return surface && path && cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

bool CBitmap::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CBitmap") == 0) || CBaseObject::isTypeOf(name);
}

CColor readSurfacePixel(cairo_surface_t* surface, int x, int y) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
    return kTransparentCColor;
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  if (x < 0 || y < 0 || x >= width || y >= height) return kTransparentCColor;
  cairo_surface_flush(surface);
  // Rows are stride bytes apart, which may be more than 4 × width; the cast to ptrdiff_t comes
  // before the multiply.
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) *
                                                  cairo_image_surface_get_stride(surface);
  uint32_t pixel;
  // The pixel is read as one native 32-bit word, alpha in the top byte, without assuming
  // alignment.
  std::memcpy(&pixel, row + 4 * x, 4);
  bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  // Without an alpha channel the top byte is ignored and the pixel counts as opaque.
  unsigned a = hasAlpha ? (pixel >> 24) & 0xff : 255;
  unsigned r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
  if (a == 0) return kTransparentCColor;
  if (a < 255) {
    // Undo the premultiplication, rounding to the nearest byte.
    r = (r * 255 + a / 2) / a;
    g = (g * 255 + a / 2) / a;
    b = (b * 255 + a / 2) / a;
  }
  return CColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                static_cast<uint8_t>(a));
}
