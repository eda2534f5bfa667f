// LCD text by pixel cells: each glyph copied from its font cell onto a cell
// of background one pixel wider on each side and one pixel higher.
#include <gtest/gtest.h>

#include "editor/text_printer.h"
#include "sdk/gui/cbitmap.h"
#include "tests/support/canvas.h"

namespace {

class LcdText : public ::testing::Test {
 protected:
  // The pixel a glyph cell leaves at (x, y) of its 6 × 8 area: the font's
  // ink where it has some, the background elsewhere.
  CColor expected(CBitmap& font, int cell, int x, int y, CColor background) {
    // Glyph cells are stacked vertically in the font bitmap, 8 rows each, so cell n starts at row
    // 8 * n; only fully opaque font pixels count as ink.
    CColor ink = font.getPixel(x, 8 * cell + y);
    return ink.alpha == 255 ? ink : background;
  }
  // Checks the 6 × 8 glyph area whose top-left pixel is (left, top).
  void expectGlyph(Canvas& canvas, CBitmap& font, int cell, int left, int top,
                   CColor background) {
    int inked = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x) {
        const CColor want = expected(font, cell, x, y, background);
        // Counts the pixels that differ from the background so that a cell which drew nothing at
        // all cannot pass.
        inked += want != background;
        ASSERT_EQ(canvas.at(left + x, top + y), want)
            << "cell " << cell << " at " << x << "," << y;
      }
    // Cells 0 and 96 may be entirely background, but every other glyph checked here must put down
    // at least one ink pixel.
    if (cell != 0 && cell != 96) {
      EXPECT_GT(inked, 0) << "cell " << cell << " has ink";
    }
  }
  CBitmap normal{154};
  CBitmap highlight{160};
};

// The point passed to printText is the bottom-left of the glyph row: at y = 20 the glyphs span
// rows 13 to 20, and one padding row sits above them at 12.
TEST_F(LcdText, TwoCharactersFillTheirCellsAndCopyTheirGlyphs) {
  Canvas canvas(40, 40);
  CTextPrinter printer(&normal);
  printer.printText(canvas.context, CPoint(10, 20), "AB", false, false);
  // One band of background from (9, 12) to (21, 20), glyphs from row 13.
  for (int x = 9; x <= 21; ++x) EXPECT_EQ(canvas.at(x, 12), kLcdBackground) << x;
  // Column 9 is the one-pixel padding to the left of the first glyph, so 'A' covers x 10 to 15 and
  // 'B' covers x 16 to 21.
  for (int y = 12; y <= 20; ++y) EXPECT_EQ(canvas.at(9, y), kLcdBackground) << y;
  // These points lie one pixel past each edge of the band and must stay untouched.
  for (CPoint outside : {CPoint(8, 16), CPoint(22, 16), CPoint(15, 11), CPoint(15, 21)})
    EXPECT_EQ(canvas.at(static_cast<int>(outside.x), static_cast<int>(outside.y)),
              kTransparentCColor);
  expectGlyph(canvas, normal, 'A' - 32, 10, 13, kLcdBackground);
  expectGlyph(canvas, normal, 'B' - 32, 16, 13, kLcdBackground);
}

// In vertical text each next glyph sits 8 rows lower at the same x, so nothing is drawn to the
// right of the first column.
TEST_F(LcdText, VerticalTextGoesDownEightPixelsAGlyph) {
  Canvas canvas(40, 40);
  CTextPrinter printer(&normal);
  printer.printText(canvas.context, CPoint(10, 20), "AB", true, false);
  expectGlyph(canvas, normal, 'A' - 32, 10, 13, kLcdBackground);
  expectGlyph(canvas, normal, 'B' - 32, 10, 21, kLcdBackground);
  EXPECT_EQ(canvas.at(16, 16), kTransparentCColor);
}

TEST_F(LcdText, InverseAndHighlightChooseCellsFontAndBackground) {
  struct Case {
    bool inverse, highlight;
    bool twoColor;
    CColor background;
    int cellOffset;
  };
  // Inverse selects cells 96 further into the font and the inverse background. Highlight draws
  // from the highlight font, and with inverse also uses the highlight background.
  const Case cases[] = {{true, false, false, kLcdInverseBackground, 96},
                        {true, false, true, kLcdInverseBackground, 96},
                        {true, true, true, kLcdHighlightBackground, 96},
                        {false, true, true, kLcdBackground, 0},
                        {false, false, true, kLcdBackground, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inverse) + std::to_string(c.highlight) + std::to_string(c.twoColor));
    Canvas canvas(20, 20);
    if (c.twoColor) {
      CTextPrinter2Color printer(&normal, &highlight);
      printer.printText(canvas.context, CPoint(5, 10), "7", false, c.inverse, c.highlight);
    } else {
      CTextPrinter printer(&normal);
      printer.printText(canvas.context, CPoint(5, 10), "7", false, c.inverse);
    }
    // At point (5, 10) the padding pixel sits at (4, 2), and the glyph starts at (5, 3).
    EXPECT_EQ(canvas.at(4, 2), c.background);
    expectGlyph(canvas, c.highlight ? highlight : normal, '7' - 32 + c.cellOffset, 5, 3,
                c.background);
  }
}

TEST_F(LcdText, CharactersOutsideTheFontDrawTheBlankCell) {
  Canvas canvas(40, 20);
  CTextPrinter printer(&normal);
  // Each character is drawn as cell 0. With a 6-pixel advance the third glyph starts at 5 + 2 × 6
  // = 17.
  printer.printText(canvas.context, CPoint(5, 10), "\x01\x7f\xc8", false, false);
  expectGlyph(canvas, normal, 0, 5, 3, kLcdBackground);
  expectGlyph(canvas, normal, 0, 17, 3, kLcdBackground);
}

TEST_F(LcdText, TheCallersColoursStayAndEmptyTextDrawsNothing) {
  Canvas canvas(20, 20);
  const CColor frame{1, 2, 3, 255}, fill{4, 5, 6, 255};
  canvas.context->setFrameColor(frame);
  canvas.context->setFillColor(fill);
  CTextPrinter2Color printer(&normal, &highlight);
  // An empty string leaves every pixel of the canvas transparent.
  printer.printText(canvas.context, CPoint(5, 10), "", false, true, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.at(x, y), kTransparentCColor);
  // After drawing, the frame and fill colours set by the caller must still be in place.
  printer.printText(canvas.context, CPoint(5, 10), "x", false, true, true);
  EXPECT_EQ(canvas.context->getFrameColor(), frame);
  EXPECT_EQ(canvas.context->getFillColor(), fill);
}

TEST_F(LcdText, PrintersHoldTheirFonts) {
  const int before = normal.getNbReference();
  {
    CTextPrinter printer(&normal);
    CTextPrinter copy(printer);
    // Each printer, the copy included, adds one reference to its font, and both are dropped again
    // once the scope ends.
    EXPECT_EQ(normal.getNbReference(), before + 2);
  }
  EXPECT_EQ(normal.getNbReference(), before);
}

}  // namespace
