// The editor's embedded images: every id at the size the editor expects,
// film-strip frames and LCD font cells.
#include <gtest/gtest.h>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"
#include "tests/support/canvas.h"

namespace {

constexpr CColor kNone = kTransparentCColor;

TEST(EmbeddedImages, EveryIdHasTheSizeTheEditorExpects) {
  struct Size {
    long id;
    int width, height;
  };
  const Size sizes[] = {
      {128, 750, 509}, {129, 129, 122}, {130, 38, 259},  {131, 38, 259},  {132, 38, 37},
      {133, 38, 37},   {134, 27, 2727}, {135, 37, 3636}, {136, 37, 3636}, {137, 37, 3636},
      {138, 37, 3636}, {139, 37, 3636}, {140, 37, 3636}, {141, 37, 3636}, {142, 37, 3636},
      {143, 37, 3636}, {144, 54, 5454}, {145, 22, 224},  {146, 22, 224},  {147, 22, 224},
      {148, 22, 224},  {149, 22, 224},  {150, 22, 224},  {151, 22, 224},  {152, 22, 224},
      {153, 37, 78},   {154, 6, 1536},  {157, 39, 76},   {158, 36, 74},   {159, 108, 99},
      {160, 6, 1536},  {161, 523, 42},  {162, 48, 21},   {989, 11, 27},   {990, 17, 45},
      {991, 17, 45},   {992, 32, 39},   {993, 44, 39},   {994, 17, 45},   {995, 30, 65}};
  for (const Size& s : sizes) {
    CBitmap bitmap(s.id);
    ASSERT_TRUE(bitmap.isLoaded()) << s.id;
    EXPECT_EQ(bitmap.getWidth(), s.width) << s.id;
    EXPECT_EQ(bitmap.getHeight(), s.height) << s.id;
  }
  // The editor never loads these, so they are not built in.
  EXPECT_FALSE(CBitmap(155).isLoaded());
  EXPECT_FALSE(CBitmap(156).isLoaded());
}

TEST(DrawBitmap, StripFramesArePixelExactCopies) {
  struct Case {
    long id;
    int frameHeight;
    int frame;
  };
  const Case cases[] = {{135, 36, 0}, {135, 36, 100}, {144, 54, 57}, {145, 16, 13},
                        {130, 37, 6}, {134, 27, 50},  {161, 21, 1},  {995, 13, 4}};
  for (const Case& c : cases) {
    CBitmap strip(c.id);
    int w = static_cast<int>(strip.getWidth());
    Canvas canvas(w + 20, c.frameHeight + 20);
    CRect dest(7, 5, 7 + w, 5 + c.frameHeight);
    canvas.context->drawBitmap(&strip, dest, CPoint(0, c.frameHeight * c.frame));
    for (int y = 0; y < c.frameHeight + 20; ++y)
      for (int x = 0; x < w + 20; ++x) {
        bool inside = dest.pointInside(CPoint(x, y));
        CColor expected = inside ? strip.getPixel(x - 7, y - 5 + c.frameHeight * c.frame) : kNone;
        ASSERT_EQ(canvas.at(x, y), expected) << c.id << " frame " << c.frame << " at " << x
                                             << "," << y;
      }
  }
}

// An LCD cell as the editor prints it: a background one pixel wider than
// the glyph on each side, then the glyph copied from the font strip.
TEST(DrawContext, LcdCellFillsItsBackgroundAndCopiesTheGlyph) {
  CBitmap font(154);
  ASSERT_TRUE(font.isLoaded());
  const CColor lcd(223, 247, 255);
  Canvas canvas(30, 30);
  const int cell = 'A' - 32;
  canvas.context->setFillColor(lcd);
  canvas.context->drawRect(CRect(9, 12, 16, 21), kDrawFilled);
  canvas.context->drawBitmap(&font, CRect(10, 13, 16, 21), CPoint(0, 8 * cell));
  // 'A' starts with the row .###. and ends on a blank row.
  const CColor ink = font.getPixel(1, 8 * cell);
  EXPECT_EQ(ink.alpha, 255);
  EXPECT_EQ(canvas.at(11, 13), ink);
  EXPECT_EQ(canvas.at(10, 13), lcd);  // glyph column 0 of the top row is blank
  EXPECT_EQ(canvas.at(9, 12), lcd);   // the cell's margin
  EXPECT_EQ(canvas.at(15, 20), lcd);  // the blank sixth column and eighth row
  EXPECT_EQ(canvas.at(16, 15), kNone);
  EXPECT_EQ(canvas.at(12, 21), kNone);
  // The inverse 'A' is drawn in the light ink.
  const CColor inverse = font.getPixel(1, 8 * (cell + 96));
  EXPECT_GT(inverse.red, 200);
  EXPECT_LT(ink.red, 60);
}

TEST(DrawContext, BitmapAlphaBlendsOverWhatIsThere) {
  CBitmap font(154);
  Canvas canvas(10, 10);
  canvas.context->setFillColor(kWhiteCColor);
  canvas.context->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
  const int cell = 127 - 32;  // the full block
  canvas.context->drawBitmap(&font, CRect(2, 2, 8, 10), CPoint(0, 8 * cell), 0.5f);
  CColor ink = font.getPixel(0, 8 * cell);
  CColor mixed = canvas.at(2, 2);
  EXPECT_NEAR(mixed.red, (ink.red + 255) / 2, 1);
  EXPECT_NEAR(mixed.blue, (ink.blue + 255) / 2, 1);
  EXPECT_EQ(canvas.at(7, 2), kWhiteCColor);  // the block is five columns wide
}
}  // namespace
