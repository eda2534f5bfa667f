// Builds a window like the editor's from the embedded images, renders it
// headless and writes gui_gallery.png for a look at the whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cbuttons.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/ctextedit.h"
#include "tests/gui/kit_fixture.h"

namespace {

// One frame of a film strip, chosen by the value.
class FilmStrip : public CControl {
 public:
  // Loads its image by id and holds a reference to it for as long as the control lives. The value
  // decides which frame is shown.
  FilmStrip(const CRect& size, long imageId, int frameHeight, int frames, float value)
      : CControl(size), image(new CBitmap(imageId)), frameHeight(frameHeight), frames(frames) {
    setValue(value);
  }
  ~FilmStrip() override { image->forget(); }
  void draw(CDrawContext* context) override {
    // Frame index = round((frames - 1) * value). For example 101 frames at 0.5 gives frame 50, and
    // 7 frames at 1/6 gives frame 1.
    int i = static_cast<int>(std::lround((frames - 1) * getValue()));
    // Frames are stacked vertically in the image, so the source moves down frameHeight per frame,
    // on top of any back offset.
    context->drawBitmap(image, size, CPoint(backOffset.x, backOffset.y + frameHeight * i));
    setDirty(false);
  }
  CBitmap* image;
  int frameHeight, frames;
};

// LCD text as the editor prints it: a 7x9 background per cell, then the glyph.
void lcdText(CDrawContext* context, CBitmap* font, double x, double y, const char* text,
             bool inverse, CColor back) {
  // Each cell's background is filled before its glyph, so the glyph's transparent pixels show the
  // given colour.
  context->setFillColor(back);
  for (size_t i = 0; i < std::strlen(text); ++i, x += 6) {
    // The cell is the character's code minus 32, moved 96 cells on for inverse text. Each cell is
    // 8 pixels tall in the font image, so "A" (65) is cell 33, read from y 264.
    int cell = text[i] - 32 + (inverse ? 96 : 0);
    // The background covers 7 by 9 pixels from x - 1 to x + 6 and y - 8 to y + 1. The glyph covers
    // 6 by 8 inside it, and each character moves 6 to the right.
    context->drawRect(CRect(x - 1, y - 8, x + 6, y + 1), kDrawFilled);
    context->drawBitmap(font, CRect(x, y - 7, x + 6, y + 1), CPoint(0, 8 * cell));
  }
}

// A sketch of the response display: grid, labels, a curve and bars.
class PlotSketch : public CView {
 public:
  // Holds its own references to both images by id and releases them in its destructor.
  PlotSketch() : CView(CRect(30, 20, 548, 186)), font(new CBitmap(154)), red(new CBitmap(160)) {}
  ~PlotSketch() override {
    font->forget();
    red->forget();
  }
  void draw(CDrawContext* c) override {
    const CColor lcd(223, 247, 255), dark(79, 79, 79);
    c->setFrameColor(CColor(180, 180, 180));
    // Six grid lines at y = 100 - 21k, for k from -3 to 3 without 0, labelled "+6", "-12" and so
    // on. Two-digit labels start at x 51 rather than 57, one 6-pixel character further left.
    for (int k = -3; k <= 3; ++k) {
      if (k == 0) continue;
      double y = 100 - k * 21;
      c->drawLine(CPoint(71, y), CPoint(521, y));
      char label[8];
      std::snprintf(label, sizeof label, "%+d", k * 6);
      lcdText(c, font, k * 6 >= 10 || k * 6 <= -10 ? 51 : 57, y + 3, label, false, lcd);
    }
    c->setFrameColor(CColor(49, 49, 49));
    for (int x : {105, 256, 407}) c->drawLine(CPoint(70 + x, 162), CPoint(70 + x, 35));
    // 31 bars from right to left, with left edge 518 - 15n. All of them stand on y 161, grow
    // taller toward the left, and get darker at one grey level per bar.
    for (int n = 0; n < 31; ++n) {
      double h = 30 + 50 * std::sin(n * 0.35) * std::sin(n * 0.35) + n;
      double left = 70 + 450 - 15 * n - 36 + 34;
      c->setFillColor(CColor(172 - n, 172 - n, 172 - n, 200));
      c->setFrameColor(CColor(222, 245, 253));
      c->drawRect(CRect(left, 161 - h, left + 16, 161), kDrawFilledAndStroked);
    }
    // One point per pixel column from x 70 to 522.
    CPoint curve[453];
    for (int i = 0; i < 453; ++i)
      curve[i] = CPoint(70 + i, 99 - 30 * std::exp(-std::pow((i - 250) / 40.0, 2)) +
                                    18 / (1 + std::exp((i - 60) / 12.0)));
    // Anti-aliasing is used for the curve and the band dots only. Aliasing is restored before the
    // LCD text so its cells stay pixel-exact.
    c->setDrawMode(kAntiAliasing);
    c->setFrameColor(kBlackCColor);
    c->setLineWidth(2.5);
    c->drawLines(curve, 453);
    c->setLineWidth(1);
    const CColor bands[3] = {CColor(54, 120, 179), CColor(206, 83, 4), CColor(191, 0, 0)};
    for (int b = 0; b < 3; ++b) {
      double x = 70 + 60 + 190 * b, y = b == 1 ? 69 : 99;
      c->setFillColor(bands[b]);
      c->setFrameColor(CColor(222, 245, 253));
      c->drawEllipse(CRect(x - 3.5, y - 3.5, x + 3.5, y + 3.5), kDrawFilledAndStroked);
    }
    c->setDrawMode(kAliasing);
    lcdText(c, font, 455, 173, "OUT:", false, lcd);
    lcdText(c, font, 479, 173, "+0.0", false, lcd);
    lcdText(c, font, 86, 173, "2", true, dark);
    lcdText(c, font, 96, 173, "TYPE:", false, lcd);
    lcdText(c, font, 126, 173, "Peaking", false, lcd);
    lcdText(c, font, 230, 173, "FREQ:", false, lcd);
    lcdText(c, font, 260, 173, "1000", false, lcd);
    lcdText(c, font, 310, 173, "GAIN:", false, lcd);
    lcdText(c, font, 340, 173, "6.00", false, lcd);
    c->setFillColor(dark);
    // A dark box behind the inverse reading, a little wider than its text cells.
    c->drawRect(CRect(51, 165, 82, 174), kDrawFilled);
    lcdText(c, font, 52, 173, "-12.4", true, dark);
    c->setFillColor(CColor(229, 53, 5));
    c->drawRect(CRect(511, 165, 542, 174), kDrawFilled);
    lcdText(c, red, 518, 173, "+1.2", true, CColor(229, 53, 5));
    setDirty(false);
  }
  CBitmap* font;
  CBitmap* red;
};

TEST(Gallery, TheImagesMakeAWindow) {
  // A 750 by 509 window on the embedded background image.
  HeadlessFrameTest t(CRect(0, 0, 750, 509));
  // The test's reference to the image; the frame takes its own and the test releases this one at
  // the end.
  auto* background = new CBitmap(128);
  t.frame->setBackground(background);

  t.add(new PlotSketch);
  // The jog with its indicator and the LINK and analyzer lights.
  t.add(new FilmStrip(CRect(580, 30, 709, 152), 129, 122, 1, 0));
  t.add(new FilmStrip(CRect(631, 55, 658, 82), 134, 27, 101, 0.5f));
  t.add(new FilmStrip(CRect(580, 30, 618, 67), 130, 37, 7, 1 / 6.0f));
  t.add(new FilmStrip(CRect(671, 30, 709, 67), 131, 37, 7, 1 / 6.0f));
  t.add(new FilmStrip(CRect(582, 115, 620, 152), 132, 37, 1, 0));
  // Eight columns, 69 pixels apart. Columns 0 to 2, 3 to 4 and 5 to 7 form three groups, each
  // using its own image id within each row.
  for (int b = 0; b < 8; ++b) {
    int group = b < 3 ? 0 : b < 5 ? 1 : 2;
    double x = 80 + 69 * b;
    t.add(new FilmStrip(CRect(x, 301, x + 37, 337), 135 + group, 36, 101, 0.1f + 0.1f * b));
    t.add(new FilmStrip(CRect(x, 358, x + 37, 394), 138 + group, 36, 101, 0.3f + 0.06f * b));
    t.add(new FilmStrip(CRect(x, 416, x + 37, 452), 141 + group, 36, 101, 0.5f));
    t.add(new FilmStrip(CRect(86 + 69 * b, 251, 108 + 69 * b, 267), 145 + b, 16, 14,
                        (b == 7 ? 10 : b % 7) / 13.0f));
  }
  t.add(new FilmStrip(CRect(646, 370, 700, 424), 144, 54, 101, 0.62f));
  t.add(new FilmStrip(CRect(644, 254, 681, 293), 153, 39, 2, 1));
  t.add(new FilmStrip(CRect(650, 309, 689, 347), 157, 38, 2, 0));
  t.add(new FilmStrip(CRect(660, 444, 696, 481), 158, 37, 2, 1));
  t.add(new FilmStrip(CRect(591, 169, 699, 202), 159, 33, 3, 0.5f));
  t.add(new FilmStrip(CRect(79, 465, 602, 486), 161, 21, 2, 0));
  // A second strip of image 161 covering only x 226 to 247. Its back offset of 147 = 226 - 79
  // makes it show the part of frame 1 that lies at the same place in the full strip.
  t.add(new FilmStrip(CRect(226, 465, 247, 486), 161, 21, 2, 1))->setBackOffset(CPoint(147, 0));

  // The preset bar.
  auto* name = t.add(new CTextEdit(CRect(194, 494, 318, 508), nullptr, 1000, "Warm Pad"));
  name->setBackground(background);
  // The offset equals the field's top-left corner, so the field shows exactly the part of the
  // background it covers.
  name->setBackOffset(CPoint(194, 494));
  name->setFont(kNormalFontSmaller);
  name->setFontColor(CColor(36, 36, 32));
  name->setFrameColor(CColor(36, 36, 32));
  name->setBackColor(CColor(209, 227, 238));
  auto* menu = t.add(new COptionMenu(CRect(320, 495, 333, 507), nullptr, 1012, background,
                                     nullptr, 0x1e00));
  menu->setBackOffset(CPoint(320, 495));
  menu->addEntry("Warm Pad");
  // The frame height of each strip is bottom - top, so 494 to 509 gives 15-pixel frames.
  const struct {
    long id;
    double left, top, right, bottom;
    int frames;
    float value;
  } bar[] = {{991, 22, 494, 39, 509, 3, 0},     {992, 39, 494, 71, 507, 3, 0},
             {990, 72, 494, 89, 509, 3, 0.5f},  {991, 104, 494, 121, 509, 3, 0},
             {993, 122, 494, 166, 507, 3, 0},   {990, 166, 494, 183, 509, 3, 0},
             {995, 340, 494, 370, 507, 5, 0.5f}, {991, 388, 494, 405, 509, 3, 0},
             {990, 421, 494, 438, 509, 3, 1},   {991, 452, 494, 469, 509, 3, 0},
             {990, 486, 494, 503, 509, 3, 0},   {989, 729, 496, 740, 505, 3, 0}};
  for (const auto& b : bar)
    t.add(new FilmStrip(CRect(b.left, b.top, b.right, b.bottom), b.id,
                        static_cast<int>(b.bottom - b.top), b.frames, b.value));

  // The first idle draws every view into the back buffer and the window.
  t.frame->idle();
  // Where no view lies, the window shows the background image itself.
  for (CPoint p : {CPoint(5, 5), CPoint(560, 300), CPoint(745, 495)})
    EXPECT_EQ(t.window->pixel(static_cast<int>(p.x), static_cast<int>(p.y)),
              background->getPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
  // Writes the rendered window as a PNG to the directory set by the build macro.
  EXPECT_TRUE(t.window->writePNG(VELORA_GUI_OUTPUT_DIR "/gui_gallery.png"));
  // Releases the test's reference. The frame and the views hold their own.
  background->forget();
}

}  // namespace
