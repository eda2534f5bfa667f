// Images: loaded from the embedded resources by id, or made blank in memory.
#pragma once

#include <cstddef>

#include "sdk/gui/cbaseobject.h"
#include "sdk/gui/ccolor.h"
#include "sdk/gui/cgeometry.h"

typedef struct _cairo_surface cairo_surface_t;
class CDrawContext;

class CBitmap : public CBaseObject {
 public:
  // Resource id N is the embedded image "bmp%05d" with the extension png,
  // bmp, jpg or pict, the first found.  isLoaded() tells whether it was.
  explicit CBitmap(long resourceId);
  // A PNG image held in memory.
  CBitmap(const unsigned char* pngData, size_t size);
  // A transparent image of that size to draw into.
  CBitmap(CCoord width, CCoord height);
  ~CBitmap() override;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  CCoord getWidth() const;
  CCoord getHeight() const;
  bool isLoaded() const { return surface != nullptr; }
  long getResourceId() const { return resourceId; }

  // Draws the part of the image that starts at offset into dest.
  void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
            float alpha = 1.0f);

  // The pixel at (x, y), straight (not premultiplied) alpha; transparent
  // outside the image.
  CColor getPixel(int x, int y) const;
  // Writes the image as a PNG file; false on failure.
  bool writePNG(const char* path) const;

  cairo_surface_t* getSurface() const { return surface; }
  bool isTypeOf(const char* name) const override;

 private:
  void loadPNG(const unsigned char* data, size_t size);

  cairo_surface_t* surface = nullptr;
  long resourceId = -1;
};

// Reads the pixel of an ARGB32 cairo image surface (straight alpha).
CColor readSurfacePixel(cairo_surface_t* surface, int x, int y);
