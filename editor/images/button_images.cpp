/*
 * Paints the strips for the editor's buttons with cairo: toggle buttons, the three-way resolution
 * selector, the row of solo buttons, bar buttons and the two-sided rocker. Each public renderer
 * makes one image whose height is its frame height times its frame count, draws every frame top to
 * bottom through one cairo context, destroys the context and returns the surface. The helpers in
 * the unnamed namespaces draw single parts and leave the frame loops to the renderers.
 */
#include <cmath>
#include <cstdio>

#include "editor/images/images.h"

namespace {

// A 4-pixel-high LED centred on cx. Lit, its edge is the colour mixed 40% toward white; unlit, it
// is a dark fill with a grey edge.
void led(cairo_t* cr, double cx, double y, double width, bool on, Rgb colour) {
  roundedRect(cr, cx - width / 2, y, width, 4, 2);
  fillAndEdge(cr, on ? colour : rgb(18, 20, 24),
              on ? mix(colour, rgb(255, 255, 255), 0.4) : rgb(60, 66, 76), 0.8);
  // The glow is a rectangle 2 pixels larger on every side at 25% alpha, painted after the LED and
  // so over it as well.
  if (on) {
    // A glow around the lit LED.
    roundedRect(cr, cx - width / 2 - 2, y - 2, width + 4, 8, 4);
    setColor(cr, withAlpha(colour, 0.25));
    cairo_fill(cr);
  }
}

void powerIcon(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, colour);
  // Cairo angles run clockwise from the right with y down, so -π/2 is the top. The arc starts 0.7
  // rad right of the top and runs round the bottom to 0.7 rad left of it, leaving a 1.4 rad gap
  // for the stem.
  cairo_arc(cr, cx, cy, r, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
  cairo_stroke(cr);
  // The stem starts 1 pixel above the ring and stops just short of the centre, passing through the
  // gap.
  cairo_move_to(cr, cx, cy - r - 1);
  cairo_line_to(cr, cx, cy - 0.5);
  cairo_stroke(cr);
}

}  // namespace

// Frame 0, the top half, is off and frame 1 is on. Power buttons light green and show the power
// icon in place of the label.
cairo_surface_t* renderToggleButton(int width, int height, const char* label, bool power) {
  cairo_surface_t* image = newImage(width, height * 2);
  cairo_t* cr = cairo_create(image);
  for (int state = 0; state < 2; ++state) {
    bool on = state == 1;
    // The key is inset 1 pixel inside each frame; the LED sits 6 pixels below the frame's top.
    double top = state * height;
    Rgb lit = power ? rgb(96, 214, 124) : palette::kAccent;
    key(cr, 1, top + 1, width - 2, height - 2, 5, on ? rgb(70, 78, 90) : palette::kKeyTop,
        palette::kKeyBottom);
    led(cr, width / 2.0, top + 6, width * 0.45, on, lit);
    Rgb ink = on ? palette::kLabelBright : palette::kLabel;
    if (power)
      powerIcon(cr, width / 2.0, top + height * 0.62, 5.5, on ? lit : ink);
    else
      textCentered(cr, label, width / 2.0, top + height * 0.64, 7.5, true, ink);
  }
  cairo_destroy(cr);
  return image;
}

// Three frames of 33 pixels, one per selected step. Each frame has a 17-high track split into
// three 36-wide segments (3 × 36 = 108), with the caption below the track.
cairo_surface_t* renderResolution() {
  constexpr int kW = 108, kH = 33;
  const char* labels[] = {"LOW", "MED", "HIGH"};
  cairo_surface_t* image = newImage(kW, kH * 3);
  cairo_t* cr = cairo_create(image);
  for (int state = 0; state < 3; ++state) {
    double top = state * kH;
    roundedRect(cr, 0.5, top + 0.5, kW - 1, 17, 4);
    fillAndEdge(cr, rgb(18, 20, 24), palette::kSectionEdge, 1);
    for (int i = 0; i < 3; ++i) {
      double left = i * 36;
      bool on = i == state;
      if (on) {
        key(cr, left + 1, top + 1, 34, 16, 3,
            mix(palette::kAccent, rgb(255, 255, 255), 0.2), palette::kAccent);
      } else if (i > 0 && i != state + 1) {
        setColor(cr, rgb(50, 55, 64));
        cairo_move_to(cr, left + 0.5, top + 4);
        cairo_line_to(cr, left + 0.5, top + 14);
        cairo_stroke(cr);
      }
      textCentered(cr, labels[i], left + 18, top + 9, 7.5, true,
                   on ? rgb(12, 30, 40) : palette::kLabel);
    }
    textCentered(cr, "RESOLUTION", kW / 2.0, top + 26, 7, true, rgb(120, 130, 144));
  }
  cairo_destroy(cr);
  return image;
}

// Two frames of 21 pixels: eight unlit buttons on top, then the same eight lit amber.
cairo_surface_t* renderSoloStrip() {
  constexpr int kW = 523, kH = 21;
  // The left edge of each of the eight buttons; the centre is 10.5 further. The last one reaches
  // 493 + 10.5 + 9.5 = 513, inside the 523 width.
  const int offsets[8] = {8, 78, 147, 215, 285, 355, 423, 493};
  cairo_surface_t* image = newImage(kW, kH * 2);
  cairo_t* cr = cairo_create(image);
  for (int lit = 0; lit < 2; ++lit) {
    for (int b = 0; b < 8; ++b) {
      double cx = offsets[b] + 10.5, cy = lit * kH + 10.5;
      // A dark disc of radius 9.5 under a face of radius 8.5, then a ring at radius 8 in the
      // band's own colour.
      cairo_arc(cr, cx, cy, 9.5, 0, 2 * M_PI);
      setColor(cr, rgb(10, 12, 15, 200));
      cairo_fill(cr);
      cairo_arc(cr, cx, cy, 8.5, 0, 2 * M_PI);
      Rgb top = lit ? mix(palette::kAmber, rgb(255, 255, 255), 0.3) : palette::kKeyTop;
      Rgb bottom = lit ? palette::kAmber : palette::kKeyBottom;
      fillVertical(cr, cy - 9, cy + 9, top, bottom);
      cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
      setColor(cr, withAlpha(palette::band(b), lit ? 0.9 : 0.75));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      textCentered(cr, "S", cx, cy, 8, true, lit ? rgb(48, 28, 0) : palette::kLabel);
    }
  }
  cairo_destroy(cr);
  return image;
}

namespace {

// Draws the icon centred in a w-by-h frame starting at top. Only Text uses label; Blank leaves the
// bare key.
void barIcon(cairo_t* cr, BarIcon icon, const char* label, double w, double top, double h,
             Rgb ink) {
  double cx = w / 2.0, cy = top + h / 2.0;
  setColor(cr, ink);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (icon) {
    case BarIcon::Help:
      textCentered(cr, "?", cx, cy, 7, true, ink);
      break;
    case BarIcon::Load:
      // A folder.
      cairo_move_to(cr, cx - 5, cy + 3.5);
      cairo_line_to(cr, cx - 5, cy - 3.5);
      cairo_line_to(cr, cx - 1.5, cy - 3.5);
      cairo_line_to(cr, cx, cy - 2);
      cairo_line_to(cr, cx + 5, cy - 2);
      cairo_line_to(cr, cx + 5, cy + 3.5);
      cairo_close_path(cr);
      cairo_stroke(cr);
      break;
    case BarIcon::Save:
      // A disk.
      cairo_move_to(cr, cx - 4.5, cy - 4.5);
      cairo_line_to(cr, cx + 3, cy - 4.5);
      cairo_line_to(cr, cx + 4.5, cy - 3);
      cairo_line_to(cr, cx + 4.5, cy + 4.5);
      cairo_line_to(cr, cx - 4.5, cy + 4.5);
      cairo_close_path(cr);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 2.5, cy - 4.5, 4.5, 3);
      cairo_fill(cr);
      break;
    case BarIcon::Text:
      textCentered(cr, label, cx, cy, 6.5, true, ink);
      break;
    case BarIcon::Blank:
      break;
  }
}

}  // namespace

// Three frames: frame 0 in the plain key colours, frame 1 lighter with bright ink, frame 2 in the
// accent colour with dark ink.
cairo_surface_t* renderBarButton(int width, int height, BarIcon icon, const char* label) {
  cairo_surface_t* image = newImage(width, height * 3);
  cairo_t* cr = cairo_create(image);
  for (int state = 0; state < 3; ++state) {
    double top = state * height;
    Rgb from = palette::kKeyTop, to = palette::kKeyBottom, ink = palette::kLabel;
    if (state == 1) {
      from = rgb(78, 87, 100);
      to = rgb(52, 58, 68);
      ink = palette::kLabelBright;
    } else if (state == 2) {
      from = mix(palette::kAccent, rgb(255, 255, 255), 0.2);
      to = palette::kAccent;
      ink = rgb(12, 30, 40);
    }
    // The corner radius shrinks for short buttons: a height of 9 gives min(4, 3) = 3.
    key(cr, 0, top, width, height, std::min(4.0, height / 3.0), from, to);
    barIcon(cr, icon, label, width, top, height, ink);
  }
  cairo_destroy(cr);
  return image;
}

// Two 15-pixel halves in a 30-by-13 key, each with a triangle pointing outward, and a divider at x
// 15.
cairo_surface_t* renderRocker() {
  constexpr int kW = 30, kH = 13;
  cairo_surface_t* image = newImage(kW, kH * 5);
  cairo_t* cr = cairo_create(image);
  // Frames: rest, hover left, hover right, pressed left, pressed right.
  for (int state = 0; state < 5; ++state) {
    double top = state * kH;
    key(cr, 0, top, kW, kH, 4, palette::kKeyTop, palette::kKeyBottom);
    for (int side = 0; side < 2; ++side) {
      bool hover = (state == 1 && side == 0) || (state == 2 && side == 1);
      bool pressed = (state == 3 && side == 0) || (state == 4 && side == 1);
      double left = side * 15;
      if (hover || pressed) {
        // Clipping to the rounded key keeps the square half-fill from painting past its corners.
        cairo_save(cr);
        roundedRect(cr, 0.5, top + 0.5, kW - 1, kH - 1, 4);
        cairo_clip(cr);
        cairo_rectangle(cr, left, top, 15, kH);
        setColor(cr, pressed ? palette::kAccent : rgb(255, 255, 255, 30));
        cairo_fill(cr);
        cairo_restore(cr);
      }
      Rgb ink = pressed ? rgb(12, 30, 40) : hover ? palette::kLabelBright : palette::kLabel;
      setColor(cr, ink);
      // dir is -1 on the left half, so the tip sits 2.5 left of the half's centre and the base 1.5
      // right of it; the right half mirrors this.
      double cx = left + 7.5, cy = top + kH / 2.0, dir = side == 0 ? -1 : 1;
      cairo_move_to(cr, cx + 2.5 * dir, cy);
      cairo_line_to(cr, cx - 1.5 * dir, cy - 3);
      cairo_line_to(cr, cx - 1.5 * dir, cy + 3);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    setColor(cr, palette::kSectionEdge);
    cairo_move_to(cr, 15, top + 2);
    cairo_line_to(cr, 15, top + kH - 2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  return image;
}
