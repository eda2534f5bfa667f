/*
 * Paints the editor's fixed 750 by 509 background and the LCD bitmap fonts. renderBackground draws
 * in one pass with the shared paint helpers: the panel gradient, the LCD window, the band section
 * with its numbers, colour bars, separators and row reset pills, the right column's labels, and
 * the preset bar along the bottom. renderLcdFont writes glyph pixels straight into the surface's
 * memory instead of drawing them through Cairo.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor/images/images.h"
#include "editor/images/lcd_glyphs.h"

namespace {

void section(cairo_t* cr, double x, double y, double w, double h) {
  // The 8-pixel corner radius matches the inset of the highlight line below, so that line stays
  // off the corners.
  roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 8);
  fillAndEdge(cr, palette::kSection, palette::kSectionEdge, 1);
  setColor(cr, rgb(255, 255, 255, 18));
  cairo_move_to(cr, x + 8, y + 1.5);
  cairo_line_to(cr, x + w - 8, y + 1.5);
  cairo_stroke(cr);
}

// A reset area: a pill with its row's name written upwards.
void rowPill(cairo_t* cr, double top, double bottom, const char* label) {
  // The pill spans x 29 to 48; 38.5 is its centre, where the label is turned.
  key(cr, 29, top + 1, 19, bottom - top - 2, 6, palette::kKeyTop, palette::kKeyBottom);
  cairo_save(cr);
  cairo_translate(cr, 38.5, (top + bottom) / 2);
  // A quarter turn against the clock makes the label read from bottom to top. Save and restore
  // undo the turn for what follows.
  cairo_rotate(cr, -M_PI / 2);
  textCentered(cr, label, 0, 0, 7.5, true, palette::kLabel);
  cairo_restore(cr);
}

void lcdPanel(cairo_t* cr) {
  // A dark bezel comes first, then the light screen inset by 3.5 pixels inside it.
  roundedRect(cr, 23.5, 13.5, 532, 178, 7);
  setColor(cr, rgb(14, 16, 20));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(255, 255, 255, 22));
  cairo_stroke(cr);
  roundedRect(cr, 27, 17, 525, 171, 4);
  setColor(cr, palette::kLcd);
  cairo_fill(cr);
  // The glass: a faint shade along the top and left edges.
  cairo_rectangle(cr, 27, 17, 525, 7);
  fillVertical(cr, 17, 24, Rgb{0.35, 0.5, 0.58, 0.35}, Rgb{0.35, 0.5, 0.58, 0.0});
}

}  // namespace

cairo_surface_t* renderBackground() {
  constexpr int kW = 750, kH = 509;
  cairo_surface_t* image = newImage(kW, kH);
  cairo_t* cr = cairo_create(image);
  cairo_rectangle(cr, 0, 0, kW, kH);
  fillVertical(cr, 0, kH, palette::kPanelTop, palette::kPanelBottom);

  lcdPanel(cr);

  // The band section: eight columns, a row name on each reset area.
  section(cr, 22, 206, 590, 284);
  cairo_set_line_width(cr, 1);
  for (int b = 0; b < 8; ++b) {
    // The columns lie 69 pixels apart: band 1 centres at 98 and band 8 at 581.
    double cx = 98 + 69 * b;
    char number[4];
    // Four bytes hold the digits 1 to 8 and their terminator.
    std::snprintf(number, sizeof number, "%d", b + 1);
    textCentered(cr, number, cx, 221, 10, true, palette::kLabelBright);
    roundedRect(cr, cx - 9, 231, 18, 3, 1.5);
    setColor(cr, palette::band(b));
    cairo_fill(cr);
    // Only the seven gaps get a separator, each 35 pixels right of a column's centre, about
    // halfway to the next one.
    if (b < 7) {
      setColor(cr, rgb(255, 255, 255, 12));
      cairo_move_to(cr, cx + 35, 214);
      cairo_line_to(cr, cx + 35, 458);
      cairo_stroke(cr);
    }
  }
  // Each pill spans its row's height; the row edges here set where the type, frequency, gain and Q
  // rows lie.
  rowPill(cr, 229, 286, "TYPE");
  rowPill(cr, 286, 343, "FREQ");
  rowPill(cr, 344, 401, "GAIN");
  rowPill(cr, 401, 458, "Q");
  text(cr, "SOLO", 72, 479, 8, true, palette::kLabel, Align::Right);

  // The right column below the jog: info, buttons, output and power.
  section(cr, 618, 200, 112, 290);
  key(cr, 624, 207, 66, 14, 7, palette::kKeyTop, palette::kKeyBottom);
  textCentered(cr, "INFO", 657, 214, 7.5, true, palette::kLabel);
  textCentered(cr, "OUTPUT", 673, 433, 7.5, true, palette::kLabel);
  text(cr, "POWER", 654, 466, 7, true, palette::kLabel, Align::Right);

  // The preset bar along the bottom edge.
  cairo_rectangle(cr, 0, 490, kW, kH - 490);
  setColor(cr, rgb(18, 20, 24));
  cairo_fill(cr);
  setColor(cr, rgb(255, 255, 255, 20));
  cairo_move_to(cr, 0, 490.5);
  cairo_line_to(cr, kW, 490.5);
  cairo_stroke(cr);
  roundedRect(cr, 194, 494, 124, 14, 2);
  setColor(cr, rgb(209, 227, 238));
  cairo_fill(cr);
  key(cr, 320, 495, 13, 12, 3, palette::kKeyTop, palette::kKeyBottom);
  setColor(cr, palette::kLabelBright);
  // A small filled triangle pointing down sits on the 13-pixel key beside the preset field.
  cairo_move_to(cr, 323.5, 499.5);
  cairo_line_to(cr, 329.5, 499.5);
  cairo_line_to(cr, 326.5, 503.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  textCentered(cr, "A", 413, 501.5, 8, true, palette::kLabel);
  textCentered(cr, "B", 477.5, 501.5, 8, true, palette::kLabel);
  textCentered(cr, "V E L O R A", 615, 501.5, 8, true, rgb(120, 130, 144));
  cairo_destroy(cr);
  return image;
}

cairo_surface_t* renderLcdFont(bool highlight) {
  // 192 cells of 6 by 8 pixels hold the 5 by 7 glyphs with a blank column and row between them.
  // Cells 0 to 95 are normal, and 96 to 191 are the same characters inverse.
  constexpr int kCellW = 6, kCellH = 8, kCells = 192;
  cairo_surface_t* image = newImage(kCellW, kCellH * kCells);
  // The flush comes before writing the pixel memory directly, and mark_dirty comes after it, so
  // Cairo sees the new pixels.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  // Dark glyphs for the light cells, light glyphs for the dark (inverse)
  // cells; the highlight font writes red on light and near-white on red.
  const uint32_t normalInk = highlight ? 0xFFE53505u : 0xFF1C262Cu;
  const uint32_t inverseInk = highlight ? 0xFFFFF0E6u : 0xFFDFF7FFu;
  for (int cell = 0; cell < kCells; ++cell) {
    bool inverse = cell >= 96;
    // Cell 97 is the inverse form of character 33, the same glyph as cell 1.
    const LcdGlyph& glyph = lcdGlyph(32 + cell % 96);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        // Column 0 tests bit 0x10 and column 4 tests 0x01, which matches bit 4 being the leftmost.
        // Pixels that are not set stay as the new surface left them.
        if (!(glyph[row] & (0x10 >> col))) continue;
        uint32_t ink = inverse ? inverseInk : normalInk;
        // Each pixel sits at row (cell × 8 + row) times the stride in bytes, plus 4 bytes per
        // column.
        std::memcpy(data + (cell * kCellH + row) * stride + col * 4, &ink, 4);
      }
  }
  cairo_surface_mark_dirty(image);
  return image;
}
