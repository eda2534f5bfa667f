// Drawing helpers of the image generator.
#pragma once

#include <cairo.h>

struct Rgb {
  double r, g, b, a;
};

constexpr Rgb rgb(int r, int g, int b, int a = 255) {
  return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb withAlpha(Rgb c, double a);

// The look: a dark slate panel, one accent colour and the band colours.
namespace palette {
inline constexpr Rgb kPanelTop = rgb(44, 49, 58);
inline constexpr Rgb kPanelBottom = rgb(30, 34, 41);
inline constexpr Rgb kSection = rgb(37, 42, 50);
inline constexpr Rgb kSectionEdge = rgb(20, 23, 28);
inline constexpr Rgb kHighlight = rgb(70, 78, 90);
inline constexpr Rgb kLabel = rgb(160, 170, 184);
inline constexpr Rgb kLabelBright = rgb(220, 226, 234);
inline constexpr Rgb kAccent = rgb(53, 182, 230);
inline constexpr Rgb kAmber = rgb(242, 176, 48);
inline constexpr Rgb kLcd = rgb(223, 247, 255);
inline constexpr Rgb kLcdEdge = rgb(150, 178, 192);
inline constexpr Rgb kKeyTop = rgb(62, 69, 80);
inline constexpr Rgb kKeyBottom = rgb(40, 45, 53);
Rgb band(int b);  // band 0..7
}  // namespace palette

cairo_surface_t* newImage(int width, int height);
void setColor(cairo_t* cr, Rgb c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from top at y0 to bottom
// at y1; with preserve the path stays for a stroke.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false);
// Fills the current path in one colour and strokes its edge in another.
void fillAndEdge(cairo_t* cr, Rgb fill, Rgb edge, double lineWidth);
// A key: rounded, a soft vertical gradient, a dark edge and a top highlight.
void key(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top,
         Rgb bottom);

enum class Align { Left, Center, Right };
// Text with its baseline at y, aligned at x.
void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb color,
          Align align = Align::Left);
// Text centred on (cx, cy).
void textCentered(cairo_t* cr, const char* s, double cx, double cy, double size, bool bold,
                  Rgb color);
