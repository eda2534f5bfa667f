// Where a text lies in a picture: the columns its ink covers, the run of a
// field's background colour along a row, and the ink of the same text drawn
// alone, to tell a whole text from a clipped or scrolled one.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

struct ColumnSpan {
  int left = -1;
  int right = -1;  // inclusive
  int width() const { return left < 0 ? 0 : right - left + 1; }
};

using PixelAt = std::function<CColor(int x, int y)>;

// The columns in [left, right] x [top, bottom] holding a pixel whose red
// is below darkerThan (text ink on a light field).
inline ColumnSpan inkColumns(const PixelAt& pixel, int left, int top, int right, int bottom,
                             int darkerThan = 140) {
  ColumnSpan span;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (pixel(x, y).red < darkerThan) {
        if (span.left < 0) span.left = x;
        span.right = x;
        break;
      }
  return span;
}

// The run of colour on row y through x (empty when x is not that colour).
inline ColumnSpan colourRun(const PixelAt& pixel, int x, int y, CColor colour, int width) {
  ColumnSpan span;
  if (pixel(x, y) != colour) return span;
  span.left = span.right = x;
  while (span.left > 0 && pixel(span.left - 1, y) == colour) --span.left;
  while (span.right + 1 < width && pixel(span.right + 1, y) == colour) ++span.right;
  return span;
}

// The ink of text drawn alone in font and colour on white.
inline ColumnSpan inkOfTextAlone(const std::string& text, CFontRef font, CColor colour) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 40);
  auto* context = new CDrawContext(surface);
  context->setFillColor(CColor(255, 255, 255));
  context->drawRect(CRect(0, 0, 200, 40), kDrawFilled);
  context->setFont(font);
  context->setFontColor(colour);
  context->drawString(text, CRect(20, 0, 180, 40), kLeftText);
  context->forget();
  cairo_surface_flush(surface);
  const ColumnSpan span = inkColumns(
      [&](int x, int y) { return readSurfacePixel(surface, x, y); }, 0, 0, 199, 39);
  cairo_surface_destroy(surface);
  return span;
}

// An open entry field with a frame line at its top and bottom rows: the run
// of its background on the row below the top line through x, and the ink
// between the frame lines.
struct EntryShown {
  ColumnSpan field;
  ColumnSpan ink;
};

inline EntryShown entryShown(const PixelAt& pixel, int x, int top, int bottom, CColor back,
                             int width) {
  EntryShown shown;
  shown.field = colourRun(pixel, x, top + 1, back, width);
  shown.ink = inkColumns(pixel, shown.field.left, top + 2, shown.field.right, bottom - 3);
  return shown;
}

// The whole text shows in the field: its ink clear of the field's edges and
// no narrower than the text drawn alone (a scrolled text loses its sign or
// first digit; the caret may add a column after it).
inline void expectWholeText(const EntryShown& shown, const std::string& text, CFontRef font,
                            CColor colour) {
  const ColumnSpan alone = inkOfTextAlone(text, font, colour);
  EXPECT_GT(shown.ink.left, shown.field.left);
  EXPECT_LT(shown.ink.right, shown.field.right);
  EXPECT_GE(shown.ink.width(), alone.width() - 1) << "the whole of \"" << text << "\"";
}
