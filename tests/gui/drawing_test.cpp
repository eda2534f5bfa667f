// Pixel rules of the drawing context and images from the program's table.
#include <gtest/gtest.h>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "tests/support/canvas.h"

namespace {

// Full red, the colour the drawing tests fill and stroke with.
constexpr CColor kRed{255, 0, 0};
// The tests expect a pixel that was never drawn to read as transparent.
constexpr CColor kNone = kTransparentCColor;

// CRect(2, 3, 6, 8) fills columns 2 to 5 and rows 3 to 7. The right and bottom edges are excluded.
TEST(DrawContext, FilledAndStrokedRectanglesFollowTheHalfOpenRule) {
  Canvas canvas(20, 20);
  canvas.context->setFillColor(kRed);
  canvas.context->drawRect(CRect(2, 3, 6, 8), kDrawFilled);
  EXPECT_EQ(canvas.at(2, 3), kRed);
  EXPECT_EQ(canvas.at(5, 7), kRed);
  EXPECT_EQ(canvas.at(6, 7), kNone);  // right column outside
  EXPECT_EQ(canvas.at(5, 8), kNone);  // bottom row outside
  EXPECT_EQ(canvas.at(1, 3), kNone);

  canvas.context->setFrameColor(kBlackCColor);
  // The outline of CRect(10, 10, 15, 14) runs along columns 10 and 14 and rows 10 and 13, the same
  // edge pixels a fill would cover.
  canvas.context->drawRect(CRect(10, 10, 15, 14), kDrawStroked);
  EXPECT_EQ(canvas.at(10, 10), kBlackCColor);
  EXPECT_EQ(canvas.at(14, 13), kBlackCColor);  // last column and row of the rectangle
  EXPECT_EQ(canvas.at(12, 11), kNone);         // inside stays empty
  EXPECT_EQ(canvas.at(15, 13), kNone);
  EXPECT_EQ(canvas.at(14, 14), kNone);
}

// A line from (3, 4) to (9, 4) colours both ends, columns 3 to 9, and no neighbour above, below or
// past the end.
TEST(DrawContext, LinesIncludeBothEndPixelsAndRespectTheClip) {
  Canvas canvas(20, 20);
  canvas.context->setFrameColor(kRed);
  canvas.context->drawLine(CPoint(3, 4), CPoint(9, 4));
  EXPECT_EQ(canvas.at(3, 4), kRed);
  EXPECT_EQ(canvas.at(9, 4), kRed);
  EXPECT_EQ(canvas.at(10, 4), kNone);
  EXPECT_EQ(canvas.at(6, 3), kNone);
  EXPECT_EQ(canvas.at(6, 5), kNone);

  // The clip excludes column 10, so the line from x 5 to x 15 stops at column 9. getClipRect
  // returns the rectangle as it was set.
  canvas.context->setClipRect(CRect(0, 0, 10, 20));
  canvas.context->moveTo(CPoint(5, 10));
  canvas.context->lineTo(CPoint(15, 10));
  CRect clip;
  EXPECT_EQ(canvas.context->getClipRect(clip), CRect(0, 0, 10, 20));
  EXPECT_EQ(canvas.at(9, 10), kRed);
  EXPECT_EQ(canvas.at(10, 10), kNone);
}

// Id 1 is in the program's image table and loads a 2 by 1 image with a red and a transparent
// pixel. Id 2 is not in the table and gives an image that reports itself unloaded.
TEST(EmbeddedImages, AnIdIsLoadedFromTheProgramsTableOrNotAtAll) {
  CBitmap image(1);
  ASSERT_TRUE(image.isLoaded());
  EXPECT_EQ(image.getWidth(), 2);
  EXPECT_EQ(image.getHeight(), 1);
  EXPECT_EQ(image.getPixel(0, 0), kRed);
  EXPECT_EQ(image.getPixel(1, 0), kNone);
  EXPECT_FALSE(CBitmap(2).isLoaded());
}

}  // namespace
