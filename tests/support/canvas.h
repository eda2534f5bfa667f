// A transparent image with a draw context on it, for pixel probes.
#pragma once

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

struct Canvas {
  Canvas(int w, int h) : bitmap(new CBitmap(w, h)), context(new CDrawContext(bitmap)) {}
  ~Canvas() {
    context->forget();
    bitmap->forget();
  }
  CColor at(int x, int y) { return bitmap->getPixel(x, y); }
  CBitmap* bitmap;
  CDrawContext* context;
};
