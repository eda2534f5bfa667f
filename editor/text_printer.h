// LCD text: glyphs copied from a font image, each on its own light (or, for
// inverse text, dark) cell.  The font image stacks 192 cells of 6 × 8
// pixels: characters 32 to 127, then the same characters for dark cells.
// The origin is the left end of the text's bottom pixel row; glyphs are 6
// pixels apart (8 downwards for vertical text) and never clipped.
#pragma once

#include "sdk/gui/ccolor.h"
#include "sdk/gui/cgeometry.h"

class CBitmap;
class CDrawContext;

inline constexpr CColor kLcdBackground{223, 247, 255, 255};
inline constexpr CColor kLcdInverseBackground{79, 79, 79, 255};
inline constexpr CColor kLcdHighlightBackground{229, 53, 5, 255};

// Prints with one font.  Holds a reference on the font image.
class CTextPrinter {
 public:
  explicit CTextPrinter(CBitmap* font);
  CTextPrinter(const CTextPrinter& other);
  CTextPrinter& operator=(const CTextPrinter&) = delete;
  virtual ~CTextPrinter();

  void printText(CDrawContext* context, const CPoint& origin, const char* text, bool vertical,
                 bool inverse);
  CBitmap* getFont() const { return font; }

 private:
  CBitmap* font;
};

// Prints with a normal and a highlight font; inverse highlight text sits on
// red cells.  Holds a reference on each font image.
class CTextPrinter2Color {
 public:
  CTextPrinter2Color(CBitmap* font, CBitmap* highlightFont);
  CTextPrinter2Color(const CTextPrinter2Color& other);
  CTextPrinter2Color& operator=(const CTextPrinter2Color&) = delete;
  virtual ~CTextPrinter2Color();

  void printText(CDrawContext* context, const CPoint& origin, const char* text, bool vertical,
                 bool inverse, bool highlight);
  CBitmap* getFont() const { return font; }
  CBitmap* getHighlightFont() const { return highlightFont; }

 private:
  CBitmap* font;
  CBitmap* highlightFont;
};
