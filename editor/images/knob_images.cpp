/*
 * Renders the knob filmstrips and the band shape switch's strip into Cairo image surfaces, each
 * made by newImage and handed to the caller. renderKnobStrip stacks its frames vertically, and
 * drawKnob paints each one at a value spread evenly from 0 to 1. renderShapeSwitch stacks fourteen
 * frames: seven active, then the same seven shapes bypassed, each one plotting shapeCurve for its
 * shape. The drawing state (line width, cap, colour) carries over between the helpers' steps on
 * the one context.
 */
#include <cmath>

#include "editor/images/images.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

// Cairo's angles grow clockwise on screen: value 0 sits at lower left
// (135 degrees) and value 1 at lower right, through the top.
double knobAngle(double v) { return (135.0 + 270.0 * v) * kDeg; }

void drawKnob(cairo_t* cr, double cx, double cy, double radius, double v, Rgb accent,
              bool bipolar) {
  // Inset by 1.6 so the 2.6-wide track stroke, which reaches 1.3 each side, stays inside the
  // radius.
  double track = radius - 1.6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  setColor(cr, rgb(16, 18, 22));
  cairo_arc(cr, cx, cy, track, knobAngle(0), knobAngle(1));
  cairo_stroke(cr);
  // A bipolar knob fills from the top outwards. For example, v = 0.2 fills from value 0.2 to 0.5,
  // that is from 189 to 270 degrees.
  double from = bipolar ? 0.5 : 0.0;
  double a0 = knobAngle(std::min(from, v)), a1 = knobAngle(std::max(from, v));
  // Draws no accent arc when the fill spans under 0.01 radians, as at a bipolar knob's centre or a
  // unipolar knob's 0.
  if (a1 - a0 > 0.01) {
    setColor(cr, accent);
    cairo_arc(cr, cx, cy, track, a0, a1);
    cairo_stroke(cr);
  }

  double body = radius - 5.2;
  // A soft shadow, then the body with light from above.
  setColor(cr, rgb(0, 0, 0, 90));
  // The shadow circle sits 1 pixel lower and 0.8 larger than the body, so it shows mainly below
  // it.
  cairo_arc(cr, cx, cy + 1, body + 0.8, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, body, 0, 2 * M_PI);
  // The fill keeps the path so the dark 1-pixel outline that follows strokes the same circle.
  fillVertical(cr, cy - body, cy + body, Rgb{0.36, 0.39, 0.44, 1.0}, Rgb{0.15, 0.17, 0.2, 1.0},
               true);
  setColor(cr, rgb(12, 14, 17));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  setColor(cr, rgb(255, 255, 255, 40));
  // The arc from 200 to 340 degrees lies over the top of the body, where the light falls.
  cairo_arc(cr, cx, cy, body - 1.2, 200 * kDeg, 340 * kDeg);
  cairo_stroke(cr);

  double a = knobAngle(v);
  // The pointer widens with the knob. A radius of 20 gives 2; smaller knobs keep at least 1.6.
  cairo_set_line_width(cr, std::max(1.6, radius / 10));
  setColor(cr, rgb(236, 240, 244));
  // The pointer runs along the value's angle from 30% to 82% of the body radius, so it leaves the
  // centre empty.
  cairo_move_to(cr, cx + std::cos(a) * body * 0.3, cy + std::sin(a) * body * 0.3);
  cairo_line_to(cr, cx + std::cos(a) * body * 0.82, cy + std::sin(a) * body * 0.82);
  cairo_stroke(cr);
}

// A logistic curve: 0.5 at x0, with k setting how steep the step is.
double sigmoid(double x, double x0, double k) { return 1.0 / (1.0 + std::exp(-k * (x - x0))); }

// The icon curve of each shape (0 at the bottom, 1 at the top).
double shapeCurve(int shape, double x) {
  // Shape 5 mirrors shape 0 left to right. The default mirrors shape 1 and also catches any shape
  // above 6.
  switch (shape) {
    case 0:
      return 0.1 + 0.6 * sigmoid(x, 0.35, 9);
    case 1:
      return 0.05 + 0.65 * sigmoid(x, 0.42, 22);
    case 2:
      return 0.4 + 0.42 * (1 - sigmoid(x, 0.45, 13));
    case 3:
      return 0.38 + 0.5 * std::exp(-std::pow((x - 0.5) / 0.15, 2));
    case 4:
      return 0.4 + 0.42 * sigmoid(x, 0.55, 13);
    case 5:
      return shapeCurve(0, 1 - x);
    default:
      return shapeCurve(1, 1 - x);
  }
}

}  // namespace

cairo_surface_t* renderKnobStrip(int width, int frameHeight, int frames, Rgb accent,
                                 bool bipolar) {
  cairo_surface_t* image = newImage(width, frameHeight * frames);
  cairo_t* cr = cairo_create(image);
  for (int i = 0; i < frames; ++i) {
    // A single frame takes value 0, which avoids dividing by zero. Five frames take 0, 0.25, 0.5,
    // 0.75 and 1.
    double v = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
    // The smaller side sets the radius, less half a pixel, so a frame that is not square still
    // holds a round knob.
    double radius = std::min(width, frameHeight) / 2.0 - 0.5;
    drawKnob(cr, width / 2.0, i * frameHeight + frameHeight / 2.0, radius, v, accent, bipolar);
  }
  cairo_destroy(cr);
  return image;
}

cairo_surface_t* renderShapeSwitch(int band) {
  constexpr int kW = 22, kH = 16;
  cairo_surface_t* image = newImage(kW, kH * 14);
  cairo_t* cr = cairo_create(image);
  // Frames 0 to 6 are active and frames 7 to 13 are bypassed; t % 7 picks the same shape in both
  // halves.
  for (int t = 0; t < 14; ++t) {
    double top = t * kH;
    bool active = t < 7;
    Rgb colour = active ? palette::band(band) : rgb(92, 99, 110);
    roundedRect(cr, 0.5, top + 0.5, kW - 1, kH - 1, 3);
    fillAndEdge(cr, active ? rgb(24, 27, 33) : rgb(30, 33, 38),
                active ? mix(palette::band(band), rgb(24, 27, 33), 0.45) : rgb(52, 57, 65), 1);
    int shape = t % 7;
    // Curve values 0 to 1 map to y from top + 13 up to top + 3, across x 3 to 19, traced through
    // 33 points.
    cairo_move_to(cr, 3, top + 13 - 10 * shapeCurve(shape, 0));
    for (int k = 1; k <= 32; ++k) {
      double x = k / 32.0;
      cairo_line_to(cr, 3 + 16 * x, top + 13 - 10 * shapeCurve(shape, x));
    }
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, colour);
    cairo_stroke(cr);
    if (!active) {
      // Bypassed: the curve is struck through.
      setColor(cr, rgb(150, 156, 166, 180));
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, 4, top + 12.5);
      cairo_line_to(cr, 18, top + 3.5);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  return image;
}
