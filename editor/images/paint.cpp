/*
 * Provides the colour arithmetic and the Cairo drawing helpers that the image renderers share.
 * Colours are Rgb values with channels from 0 to 1. roundedRect only builds a path; fillVertical,
 * fillAndEdge and the strokes then use it up, so a caller builds the path first and fills or
 * strokes it next. key combines these into a finished button. text and textCentered select the
 * font before they measure, because the extents depend on the face and size set on the context.
 */
#include "editor/images/paint.h"

#include <cmath>

Rgb mix(Rgb a, Rgb b, double t) {
  // Linear in every channel, alpha included. t = 0 gives a, t = 1 gives b, and 0.45 lies 45% of
  // the way towards b.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgb withAlpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

Rgb palette::band(int b) {
  static constexpr Rgb kBands[8] = {rgb(54, 120, 179), rgb(206, 83, 4),  rgb(191, 0, 0),
                                    rgb(49, 163, 157), rgb(229, 188, 5), rgb(78, 173, 91),
                                    rgb(106, 110, 186), rgb(156, 81, 79)};
  // The mask wraps any index into the eight colours: band 9 gives 1, and -1 gives 7.
  return kBands[b & 7];
}

cairo_surface_t* newImage(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Clamps the radius to half the shorter side so the corner arcs cannot overlap. A 6-wide, 4-high
  // rectangle with radius 3 gets radius 2.
  r = std::min(r, std::min(w, h) / 2);
  // Starts a new sub-path so the first arc is not joined by a line to any current point.
  cairo_new_sub_path(cr);
  // The corners go clockwise from the top right; each arc's end meets the next arc's start along a
  // straight edge.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve) {
  // The gradient runs along y only, so every pixel at the same height gets the same colour.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient);
  if (preserve)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  // Cairo keeps its own reference while the pattern is the source, so this release does not cut
  // short the fill just done.
  cairo_pattern_destroy(gradient);
}

void fillAndEdge(cairo_t* cr, Rgb fill, Rgb edge, double lineWidth) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void key(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top,
         Rgb bottom) {
  // The half-pixel inset puts the 1-pixel edge on whole pixels, which keeps it sharp.
  roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
  fillVertical(cr, y, y + h, top, bottom, true);
  setColor(cr, palette::kSectionEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A hairline of light along the top edge.
  setColor(cr, withAlpha(palette::kHighlight, 0.8));
  // The highlight stops one radius short of each side so it stays within the rounded corners.
  cairo_move_to(cr, x + radius, y + 1.5);
  cairo_line_to(cr, x + w - radius, y + 1.5);
  cairo_stroke(cr);
}

namespace {

void selectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  // Grey antialiasing and slight hinting apply to every later text call on this context.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Shows s in the colour with its baseline's start at (x, y), rounded to
// whole pixels, and leaves no path behind.
void showText(cairo_t* cr, const char* s, double x, double y, Rgb color) {
  setColor(cr, color);
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, s);
  // Showing text leaves a current point. Clearing the path keeps the next fill or stroke from
  // starting there.
  cairo_new_path(cr);
}

}  // namespace

void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb color,
          Align align) {
  selectFont(cr, size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s, &extents);
  // Only the advance width aligns the text. An advance of 20 at x = 100 starts centred text at 90
  // and right-aligned text at 80.
  if (align == Align::Center) x -= extents.x_advance / 2;
  if (align == Align::Right) x -= extents.x_advance;
  showText(cr, s, x, y, color);
}

void textCentered(cairo_t* cr, const char* s, double cx, double cy, double size, bool bold,
                  Rgb color) {
  selectFont(cr, size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s, &extents);
  // y_bearing is negative for ink above the baseline. A bearing of -7 with height 7 puts the
  // baseline at cy + 3.5, which centres the ink on cy.
  showText(cr, s, cx - extents.x_advance / 2, cy - (extents.y_bearing + extents.height / 2),
           color);
}
