/*
 * Paints the jog: one full image of the ring, the zoom disk and four unlit buttons, plus separate
 * images for the parts that change. Every part is drawn in the jog's own coordinates around the
 * centre (kCx, kCy); layer shifts the context so that a piece cut out at (x, y) lands at the top
 * of its image or at the top of its frame. The channel images hold seven frames; the analyzer,
 * matrix and mono images hold one lit part each. The indicator strip repeats one glowing dot per
 * frame.
 */
#include <cmath>
#include <cstring>
#include <string_view>

#include "editor/images/images.h"

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kCx = 65, kCy = 59;       // centre of the jog in its image
// At 52 pixels the 8-pixel button shadows stay within the 61.5-radius ring.
constexpr double kButtonRing = 52;         // sector buttons sit on this radius
constexpr double kButtonRadius = 7;

enum class Lit { Off, Accent, Amber, Disabled };

struct Spot {
  double x, y;
};

// Positions on the ring, angles counter-clockwise from the right (y up).
Spot ringSpot(double degrees) {
  // The sine is subtracted because the image's y grows downward. For example, 45° gives (101.77,
  // 22.23), the upper right; 135°, 225° and 315° give the upper left, lower left and lower right.
  return {kCx + kButtonRing * std::cos(degrees * kDeg), kCy - kButtonRing * std::sin(degrees * kDeg)};
}

void roundButton(cairo_t* cr, Spot at, const char* label, Lit lit) {
  // A shadow disc 1 pixel larger than the button's face.
  cairo_arc(cr, at.x, at.y, kButtonRadius + 1, 0, 2 * M_PI);
  setColor(cr, rgb(10, 12, 15, 200));
  cairo_fill(cr);
  cairo_arc(cr, at.x, at.y, kButtonRadius, 0, 2 * M_PI);
  Rgb top = palette::kKeyTop, bottom = palette::kKeyBottom, ink = palette::kLabel;
  if (lit == Lit::Accent) {
    top = mix(palette::kAccent, rgb(255, 255, 255), 0.25);
    bottom = palette::kAccent;
    ink = rgb(12, 30, 40);
  } else if (lit == Lit::Amber) {
    top = mix(palette::kAmber, rgb(255, 255, 255), 0.25);
    bottom = palette::kAmber;
    ink = rgb(48, 28, 0);
  } else if (lit == Lit::Disabled) {
    top = rgb(34, 37, 43);
    bottom = rgb(28, 31, 36);
    ink = rgb(70, 76, 86);
  }
  fillVertical(cr, at.y - kButtonRadius, at.y + kButtonRadius, top, bottom);
  // The label "bars" draws the analyzer icon in place of text.
  if (std::string_view(label) == "bars") {
    // The analyzer: three bars of a spectrum.
    setColor(cr, ink);
    const double heights[] = {4, 7, 5};
    for (int i = 0; i < 3; ++i)
      cairo_rectangle(cr, at.x - 4 + i * 3, at.y + 3.5 - heights[i], 2, heights[i]);
    cairo_fill(cr);
  } else {
    // Labels longer than one character are set smaller: 6 rather than 8.
    textCentered(cr, label, at.x, at.y, std::strlen(label) > 1 ? 6 : 8, true, ink);
  }
}

void linkPill(cairo_t* cr, double left, double top, double width, const char* label, Lit lit) {
  Rgb from = palette::kKeyTop, to = palette::kKeyBottom, ink = palette::kLabel;
  if (lit == Lit::Amber) {
    from = mix(palette::kAmber, rgb(255, 255, 255), 0.25);
    to = palette::kAmber;
    ink = rgb(48, 28, 0);
  }
  // A 14-high key with radius 7 is fully rounded; the shadow adds 1 pixel on each side. Only Amber
  // changes the colours.
  roundedRect(cr, left - 1, top - 1, width + 2, 16, 8);
  setColor(cr, rgb(10, 12, 15, 200));
  cairo_fill(cr);
  key(cr, left, top, width, 14, 7, from, to);
  textCentered(cr, label, left + width / 2, top + 7, 7, true, ink);
}

const Spot kLeft = ringSpot(135), kRight = ringSpot(45), kAnalyzer = ringSpot(225),
           kMatrix = ringSpot(315);

// Draws a layer into an image whose top-left sits at (x, y) of the jog.
cairo_t* layer(cairo_surface_t* image, double x, double y, int frame, int frameHeight) {
  cairo_t* cr = cairo_create(image);
  // Moving the origin by (-x, -y + frame × frameHeight) maps the jog point (x, y) to the image's
  // left edge at the frame's top. For the right channel, cut at x 91, kRight's x of 101.77 lands
  // at 10.77, and its 8-pixel shadow stays inside the 38-pixel width.
  cairo_translate(cr, -x, -y + frame * frameHeight);
  return cr;
}

}  // namespace

cairo_surface_t* renderJog() {
  cairo_surface_t* image = newImage(129, 122);
  cairo_t* cr = cairo_create(image);
  // The ring: a dark track with a lit bevel.
  cairo_arc(cr, kCx, kCy, 61.5, 0, 2 * M_PI);
  fillVertical(cr, kCy - 62, kCy + 62, Rgb{0.11, 0.12, 0.15, 1.0}, Rgb{0.07, 0.08, 0.1, 1.0});
  cairo_set_line_width(cr, 1);
  setColor(cr, rgb(255, 255, 255, 28));
  // In cairo's clockwise angles, 200° to 340° is the upper part of the ring, where the highlight
  // falls.
  cairo_arc(cr, kCx, kCy, 61, 200 * kDeg, 340 * kDeg);
  cairo_stroke(cr);
  setColor(cr, rgb(0, 0, 0, 160));
  // A dark line at radius 45.5 separates the button track from the centre disk.
  cairo_arc(cr, kCx, kCy, 45.5, 0, 2 * M_PI);
  cairo_stroke(cr);

  // The centre disk: the zoom wheel, with the groove its indicator runs in.
  cairo_arc(cr, kCx, kCy + 1.5, 40, 0, 2 * M_PI);
  setColor(cr, rgb(0, 0, 0, 120));
  cairo_fill(cr);
  // The gradient's bright point lies up and to the left of the centre, lighting the disk from that
  // side.
  cairo_pattern_t* disk = cairo_pattern_create_radial(kCx - 10, kCy - 14, 4, kCx, kCy, 40);
  cairo_pattern_add_color_stop_rgb(disk, 0, 0.33, 0.36, 0.41);
  cairo_pattern_add_color_stop_rgb(disk, 1, 0.16, 0.18, 0.21);
  cairo_arc(cr, kCx, kCy, 39.5, 0, 2 * M_PI);
  cairo_set_source(cr, disk);
  // Keeping the path lets the same circle be stroked as the disk's dark edge.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(disk);
  setColor(cr, rgb(10, 12, 15));
  cairo_stroke(cr);
  // Fine ridges along the rim.
  cairo_set_line_width(cr, 1);
  // Sixty ridges at 6° steps, with alternating brightness.
  for (int i = 0; i < 60; ++i) {
    double a = i * 6 * kDeg;
    setColor(cr, rgb(255, 255, 255, i % 2 ? 14 : 26));
    cairo_move_to(cr, kCx + 35 * std::cos(a), kCy + 35 * std::sin(a));
    cairo_line_to(cr, kCx + 38.5 * std::cos(a), kCy + 38.5 * std::sin(a));
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 5);
  setColor(cr, rgb(12, 14, 18, 200));
  // 136° to 404° (44° on the next turn) covers 268°, leaving a 92° opening centred on 90°, the
  // bottom of the disk.
  cairo_arc(cr, kCx, kCy + 2.5, 23, 136 * kDeg, 404 * kDeg);
  cairo_stroke(cr);
  textCentered(cr, "ZOOM", kCx, kCy + 4, 7, true, rgb(130, 140, 154));

  // These buttons are drawn unlit; their lit looks come from the channel, analyzer, matrix and
  // mono images placed over them.
  roundButton(cr, kLeft, "L", Lit::Off);
  roundButton(cr, kRight, "R", Lit::Off);
  roundButton(cr, kAnalyzer, "bars", Lit::Off);
  roundButton(cr, kMatrix, "MS", Lit::Off);
  linkPill(cr, 50, 1, 30, "LINK", Lit::Off);
  cairo_destroy(cr);
  return image;
}

// Seven frames of 37 pixels for one side button. The right side's image is cut out at x 91, the
// left side's at x 0.
cairo_surface_t* renderJogChannel(bool right) {
  // Frames: off, on, M/S off, M/S on, listen, listen in M/S, mono.
  constexpr int kFrames = 7, kH = 37;
  cairo_surface_t* image = newImage(38, kH * kFrames);
  const char* plain = right ? "R" : "L";
  const char* matrix = right ? "S" : "M";
  struct State {
    const char* label;
    Lit lit;
  } states[kFrames] = {{plain, Lit::Off},    {plain, Lit::Accent}, {matrix, Lit::Off},
                       {matrix, Lit::Accent}, {plain, Lit::Amber}, {matrix, Lit::Amber},
                       {"-", Lit::Disabled}};
  for (int f = 0; f < kFrames; ++f) {
    cairo_t* cr = layer(image, right ? 91 : 0, 0, f, kH);
    roundButton(cr, right ? kRight : kLeft, states[f].label, states[f].lit);
    cairo_destroy(cr);
  }
  return image;
}

namespace {

// One lit part of the jog, cut out at (x, y) on a transparent image.
template <class Draw>
cairo_surface_t* jogOverlay(int width, int height, double x, double y, Draw draw) {
  cairo_surface_t* image = newImage(width, height);
  cairo_t* cr = layer(image, x, y, 0, height);
  draw(cr);
  cairo_destroy(cr);
  return image;
}

}  // namespace

cairo_surface_t* renderJogAnalyzer() {
  // Cut out at (2, 85). kAnalyzer at (28.23, 95.77) lands at (26.23, 10.77) in the 38-by-37 image.
  return jogOverlay(38, 37, 2, 85, [](cairo_t* cr) { roundButton(cr, kAnalyzer, "bars", Lit::Accent); });
}

cairo_surface_t* renderJogMatrix() {
  return jogOverlay(38, 37, 91, 85, [](cairo_t* cr) { roundButton(cr, kMatrix, "MS", Lit::Accent); });
}

cairo_surface_t* renderJogMono() {
  // The MONO pill, 38 wide from x 46, is wider than the 30-wide LINK pill from x 50, so it covers
  // LINK and its shadow.
  return jogOverlay(48, 21, 41, 0, [](cairo_t* cr) { linkPill(cr, 46, 1, 38, "MONO", Lit::Amber); });
}

cairo_surface_t* renderJogIndicator() {
  // 101 square frames of 27 pixels; every frame draws the same dot at its centre.
  constexpr int kS = 27, kFrames = 101;
  cairo_surface_t* image = newImage(kS, kS * kFrames);
  cairo_t* cr = cairo_create(image);
  for (int i = 0; i < kFrames; ++i) {
    double cx = kS / 2.0, cy = i * kS + kS / 2.0;
    // The glow fades from 55% alpha at the centre to nothing at radius 8, under a solid core of
    // radius 3.2.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 1, cx, cy, 8);
    cairo_pattern_add_color_stop_rgba(glow, 0, palette::kAccent.r, palette::kAccent.g,
                                      palette::kAccent.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, palette::kAccent.r, palette::kAccent.g,
                                      palette::kAccent.b, 0.0);
    cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, cx, cy, 3.2, 0, 2 * M_PI);
    setColor(cr, mix(palette::kAccent, rgb(255, 255, 255), 0.55));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return image;
}
