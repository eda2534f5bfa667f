/*
 * Draws LCD-style strings by copying 6 × 8 glyph cells from a font image onto a background cell
 * filled for each character. Both printer classes hold a reference on each font they keep, through
 * remember() on construction and copy and forget() on destruction. Both hand their drawing to one
 * shared routine, and differ only in which font and which dark background they pass it. Assignment
 * is deleted, so an object never has to trade one held reference for another.
 */
#include "editor/text_printer.h"

#include <cstring>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

namespace {

constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 8;
constexpr int kCells = 192;
constexpr int kInverseCells = 96;

void rememberFont(CBitmap* font) {
  if (font) font->remember();
}

void forgetFont(CBitmap* font) {
  if (font) font->forget();
}

void printLcd(CDrawContext* context, CBitmap* font, const CColor& inverseBackground,
              const CPoint& origin, const char* text, bool vertical, bool inverse) {
  if (!context || !text) return;
  // The caller's frame and fill colours are saved here and put back at the end, so the context is
  // left as it was found.
  const CColor savedFrame = context->getFrameColor();
  const CColor savedFill = context->getFillColor();
  const CColor& background = inverse ? inverseBackground : kLcdBackground;
  context->setFrameColor(background);
  context->setFillColor(background);

  // The origin is the bottom pixel row, so the cell spans rows y − 7 to y. The glyph rectangle
  // below is six columns wide (left to right + 1) and eight rows high.
  CRect cell(origin.x, origin.y - 7, origin.x + 5, origin.y + 1);
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    // A byte above 127 reads as negative through signed char and is sent to cell 0, as is anything
    // past cell 191. For example, 'A' (65) gives 33, or 129 for inverse text.
    int index = static_cast<signed char>(text[i]) + (inverse ? kInverseCells : 0) - 32;
    if (index < 0 || index >= kCells) index = 0;
    // One pixel of background around the glyph, shared with the neighbours.
    context->drawRect(CRect(cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom),
                      kDrawFilled);
    // Without a font only the backgrounds are drawn, and the cell still advances.
    if (font)
      font->draw(context, CRect(cell.left, cell.top, cell.right + 1, cell.bottom),
                 CPoint(0, kGlyphHeight * index), 1.0f);
    if (vertical)
      cell.offset(0, kGlyphHeight);
    else
      cell.offset(kGlyphWidth, 0);
  }
  context->setFrameColor(savedFrame);
  context->setFillColor(savedFill);
}

}  // namespace

CTextPrinter::CTextPrinter(CBitmap* font) : font(font) { rememberFont(font); }

CTextPrinter::CTextPrinter(const CTextPrinter& other) : font(other.font) { rememberFont(font); }

CTextPrinter::~CTextPrinter() { forgetFont(font); }

void CTextPrinter::printText(CDrawContext* context, const CPoint& origin, const char* text,
                             bool vertical, bool inverse) {
  printLcd(context, font, kLcdInverseBackground, origin, text, vertical, inverse);
}

CTextPrinter2Color::CTextPrinter2Color(CBitmap* font, CBitmap* highlightFont)
    : font(font), highlightFont(highlightFont) {
  rememberFont(font);
  rememberFont(highlightFont);
}

CTextPrinter2Color::CTextPrinter2Color(const CTextPrinter2Color& other)
    : font(other.font), highlightFont(other.highlightFont) {
  rememberFont(font);
  rememberFont(highlightFont);
}

CTextPrinter2Color::~CTextPrinter2Color() {
  forgetFont(font);
  forgetFont(highlightFont);
}

void CTextPrinter2Color::printText(CDrawContext* context, const CPoint& origin, const char* text,
                                   bool vertical, bool inverse, bool highlight) {
  // The highlight flag picks both the font and the inverse background; highlighted text that is
  // not inverse still sits on kLcdBackground.
  printLcd(context, highlight ? highlightFont : font,
           highlight ? kLcdHighlightBackground : kLcdInverseBackground, origin, text, vertical,
           inverse);
}
