/*
 * Wraps a cairo context on a referenced surface and turns the kit's pixel rules into cairo calls.
 * Before each stroke or fill, colour, antialiasing, width, cap, join and dash are set on cairo
 * from the context's fields, so the setters only store values. strokePoint and snapped place lines
 * and edges on pixel centres or whole pixels. drawShape serves rectangles and ellipses, taking the
 * path builder as a member pointer. Drawing calls return early when there is no cairo context, as
 * with a null surface or bitmap.
 */
#include "sdk/gui/cdrawcontext.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "platform/utf8_text.h"
#include "sdk/gui/cbitmap.h"

namespace {

// Halves round upward, not away from zero: 2.5 gives 3 and -2.5 gives -2, so rounding behaves
// alike on both sides of zero.
double round0(double v) { return std::floor(v + 0.5); }

}  // namespace

CDrawContext::CDrawContext(cairo_surface_t* target) {
  if (!target) return;
  surface = cairo_surface_reference(target);
  cr = cairo_create(surface);
  double w = 0, h = 0;
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    w = cairo_image_surface_get_width(surface);
    h = cairo_image_surface_get_height(surface);
  } else {
    double x1, y1;
    cairo_clip_extents(cr, &x1, &y1, &w, &h);
  }
  surfaceRect = CRect(0, 0, w, h);
  clipRect = surfaceRect;
}

CDrawContext::CDrawContext(CBitmap* bitmap)
    : CDrawContext(bitmap ? bitmap->getSurface() : nullptr) {}

CDrawContext::~CDrawContext() {
  if (cr) cairo_destroy(cr);
  if (surface) {
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
}

bool CDrawContext::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CDrawContext") == 0) || CBaseObject::isTypeOf(name);
}

void CDrawContext::setClipRect(const CRect& clip) {
  // Edges are rounded and bounded by the surface; the cairo clip is reset first, so the new rect
  // replaces the old one rather than intersecting with it.
  clipRect = CRect(round0(clip.left), round0(clip.top), round0(clip.right), round0(clip.bottom));
  clipRect.bound(surfaceRect);
  if (!cr) return;
  cairo_reset_clip(cr);
  cairo_rectangle(cr, clipRect.left, clipRect.top, clipRect.getWidth(), clipRect.getHeight());
  cairo_clip(cr);
}

void CDrawContext::resetClipRect() { setClipRect(surfaceRect); }

void CDrawContext::setSourceColor(const CColor& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CDrawContext::prepareStroke() {
  setSourceColor(frameColor);
  cairo_set_line_width(cr, lineWidth);
  bool smooth = drawMode == kAntiAliasing;
  cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_line_cap(cr, smooth ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, smooth ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  if (lineStyle == kLineOnOffDash) {
    double dash = lineWidth;
    cairo_set_dash(cr, &dash, 1, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// Lines of odd whole width run through pixel centres; even widths between.
CPoint CDrawContext::strokePoint(const CPoint& p) const {
  double x = p.x, y = p.y;
  if (drawMode == kAliasing) {
    x = round0(x);
    y = round0(y);
  }
  double w = round0(lineWidth);
  // Example: width 1 and point (3,4) in aliasing mode give (3.5,4.5), the centre of pixel 3,4;
  // width 2 leaves (3,4), the edge between pixels.
  double shift = static_cast<long>(w) % 2 == 1 ? 0.5 : 0.0;
  return CPoint(x + shift, y + shift);
}

CRect CDrawContext::snapped(const CRect& r) const {
  if (drawMode == kAntiAliasing) return r;
  return CRect(round0(r.left), round0(r.top), round0(r.right), round0(r.bottom));
}

void CDrawContext::lineTo(const CPoint& point) {
  drawLine(pen, point);
  pen = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
  if (!cr) return;
  prepareStroke();
  CPoint a = strokePoint(from), b = strokePoint(to);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

void CDrawContext::drawLines(const CPoint* points, int count) {
  if (!cr || !points || count < 2) return;
  prepareStroke();
  CPoint first = strokePoint(points[0]);
  cairo_move_to(cr, first.x, first.y);
  for (int i = 1; i < count; ++i) {
    CPoint p = strokePoint(points[i]);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_stroke(cr);
}

void CDrawContext::drawPolygon(const CPoint* points, int count, CDrawStyle style) {
  if (!cr || !points || count < 2) return;
  // The fill follows the raw points while the stroke uses pixel-centred ones; the fill comes first
  // so the outline paints over it.
  auto path = [&](bool forStroke) {
    for (int i = 0; i < count; ++i) {
      CPoint p = forStroke ? strokePoint(points[i]) : points[i];
      if (i == 0)
        cairo_move_to(cr, p.x, p.y);
      else
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
  };
  if (style != kDrawStroked) {
    prepareFill();
    path(false);
    cairo_fill(cr);
  }
  if (style != kDrawFilled) {
    prepareStroke();
    path(true);
    cairo_stroke(cr);
  }
}

void CDrawContext::pathRect(const CRect& r) {
  cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
}

void CDrawContext::pathEllipse(const CRect& r) {
  double w = r.getWidth(), h = r.getHeight();
  if (w <= 0 || h <= 0) return;
  // The unit circle is scaled to the rect and the transform is restored once the path is built, so
  // a later stroke's width is not stretched by the scale.
  cairo_save(cr);
  cairo_translate(cr, r.left + w / 2, r.top + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void CDrawContext::prepareFill() {
  cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT
                                                    : CAIRO_ANTIALIAS_NONE);
  setSourceColor(fillColor);
}

void CDrawContext::drawShape(const CRect& rect, CDrawStyle style, void (CDrawContext::*path)(const CRect&)) {
  if (!cr) return;
  CRect r = snapped(rect);
  if (r.isEmpty()) return;
  if (style != kDrawStroked) {
    prepareFill();
    (this->*path)(r);
    cairo_fill(cr);
  }
  if (style != kDrawFilled) {
    prepareStroke();
    // Miter joins keep rectangle corners square even in antialiasing mode, where prepareStroke
    // chose round joins.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    CRect outline = r;
    // The outline moves in by half the line width so the stroke's outer edge meets the shape's
    // edge: rect 0,0,10,10 at width 1 strokes at 0.5 and 9.5, covering rows and columns 0 and 9.
    outline.inset(lineWidth / 2, lineWidth / 2);
    if (outline.getWidth() <= 0 || outline.getHeight() <= 0) {
      // Thinner than the line: the outline fills the shape.
      setSourceColor(frameColor);
      (this->*path)(r);
      cairo_fill(cr);
      return;
    }
    (this->*path)(outline);
    cairo_stroke(cr);
  }
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
  drawShape(rect, style, &CDrawContext::pathRect);
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
  drawShape(rect, style, &CDrawContext::pathEllipse);
}

void CDrawContext::selectFont() {
  // Runs before every measurement and text draw, since setFont only stores the pointer; text gets
  // grey antialiasing and slight hinting whatever the draw mode.
  cairo_select_font_face(cr, font->name, CAIRO_FONT_SLANT_NORMAL,
                         font->bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font->size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

CCoord CDrawContext::getStringWidth(std::string_view text) {
  if (!cr || text.empty()) return 0;
  selectFont();
  const std::string s = utf8Displayable(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  return extents.x_advance;
}

CCoord CDrawContext::getStringWidth(CFontRef font, std::string_view text) {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  // A 1x1 scratch surface gives a measuring context without a window; the context took its own
  // reference, so the local one is dropped at once.
  auto* context = new CDrawContext(scratch);
  cairo_surface_destroy(scratch);
  context->setFont(font);
  const CCoord width = context->getStringWidth(text);
  context->forget();
  return width;
}

void CDrawContext::drawString(std::string_view text, const CPoint& baseline) {
  if (!cr || text.empty()) return;
  selectFont();
  const std::string s = utf8Displayable(text);
  setSourceColor(fontColor);
  cairo_move_to(cr, baseline.x, baseline.y);
  cairo_show_text(cr, s.c_str());
  // Clears the current point show_text leaves behind, so the next path does not start at the
  // text's end.
  cairo_new_path(cr);
}

void CDrawContext::drawString(std::string_view text, const CRect& rect, CHoriTxtAlign align) {
  if (!cr || text.empty() || rect.isEmpty()) return;
  selectFont();
  const std::string s = utf8Displayable(text);
  cairo_font_extents_t font_extents;
  cairo_font_extents(cr, &font_extents);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  double x = rect.left;
  if (align == kCenterText)
    x = rect.left + (rect.getWidth() - extents.x_advance) / 2;
  else if (align == kRightText)
    x = rect.right - extents.x_advance;
  // Example: top 0, height 20, ascent 11 and descent 3 put the baseline at (20 + 11 - 3) / 2 = 14,
  // centring the glyph box from 3 to 17.
  double y = rect.top + (rect.getHeight() + font_extents.ascent - font_extents.descent) / 2;
  // The text clip is the rect bounded by the current clip; save and restore drop it afterwards so
  // later drawing keeps the context's clip.
  cairo_save(cr);
  CRect clip = rect;
  clip.bound(clipRect);
  cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
  cairo_clip(cr);
  setSourceColor(fontColor);
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, s.c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset,
                              float alpha) {
  if (!cr || !bitmap || !bitmap->getSurface() || alpha <= 0) return;
  CRect r(round0(dest.left), round0(dest.top), round0(dest.right), round0(dest.bottom));
  if (r.isEmpty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
  cairo_clip(cr);
  // The bitmap's origin goes to dest minus offset: dest left 10 with offset x 4 puts bitmap column
  // 4 at x 10.
  cairo_set_source_surface(cr, bitmap->getSurface(), r.left - round0(offset.x),
                           r.top - round0(offset.y));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  if (alpha >= 1.0f)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}
