// Drawing over cairo with fixed pixel rules, so that a pixel probe in a test
// means something:
// - Coordinates are pixel edges; a rectangle holds the pixels of its
//   half-open area (right column and bottom row excluded).
// - Filled rectangles and ellipses cover their area; with antialiasing off
//   their edges are rounded to whole pixels first.
// - A stroked outline lies inside its rectangle: width 1 draws the
//   rectangle's first and last row and column.
// - Lines run through pixel centres: with antialiasing off, the end points
//   are rounded to whole pixels and both end pixels are drawn.
// - Bitmaps are copied pixel for pixel (no filtering) from a source offset.
// - Text is always antialiased; it is the only thing that depends on the
//   installed fonts.  Any bytes may be drawn: what is not UTF-8 shows as
//   Latin-1 characters (or U+FFFD), never leaving cairo in an error state
//   that would stop the rest of the drawing.
#pragma once

#include <string_view>

#include "sdk/gui/cbaseobject.h"
#include "sdk/gui/ccolor.h"
#include "sdk/gui/cfont.h"
#include "sdk/gui/cgeometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class CBitmap;

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CDrawMode { kAliasing = 0, kAntiAliasing };
enum CLineStyle { kLineSolid = 0, kLineOnOffDash };
enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

class CDrawContext : public CBaseObject {
 public:
  // Draws into an image or window surface (a reference is taken on it).
  explicit CDrawContext(cairo_surface_t* surface);
  // Draws into a bitmap.
  explicit CDrawContext(CBitmap* bitmap);
  ~CDrawContext() override;
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  void setFrameColor(const CColor& color) { frameColor = color; }
  const CColor& getFrameColor() const { return frameColor; }
  void setFillColor(const CColor& color) { fillColor = color; }
  const CColor& getFillColor() const { return fillColor; }
  void setFontColor(const CColor& color) { fontColor = color; }
  const CColor& getFontColor() const { return fontColor; }
  void setLineWidth(CCoord width) { lineWidth = width > 0 ? width : 1; }
  CCoord getLineWidth() const { return lineWidth; }
  void setLineStyle(CLineStyle style) { lineStyle = style; }
  CLineStyle getLineStyle() const { return lineStyle; }
  void setDrawMode(CDrawMode mode) { drawMode = mode; }
  CDrawMode getDrawMode() const { return drawMode; }
  void setFont(CFontRef font) { this->font = font ? font : kSystemFont; }
  CFontRef getFont() const { return font; }

  // The clip rectangle replaces the previous one; it never reaches beyond
  // the surface.
  void setClipRect(const CRect& clip);
  CRect& getClipRect(CRect& clip) const {
    clip = clipRect;
    return clip;
  }
  void resetClipRect();

  // Lines in the frame colour.  lineTo draws from the pen to the point.
  void moveTo(const CPoint& point) { pen = point; }
  void lineTo(const CPoint& point);
  void drawLine(const CPoint& from, const CPoint& to);
  // An open polyline through count points.
  void drawLines(const CPoint* points, int count);
  // A closed polygon.
  void drawPolygon(const CPoint* points, int count, CDrawStyle style = kDrawStroked);

  // Filled in the fill colour, stroked in the frame colour.
  void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
  void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);

  // Text in the font colour: centred vertically in rect and aligned in it,
  // clipped to it.
  void drawString(std::string_view text, const CRect& rect, CHoriTxtAlign align = kCenterText);
  // Text whose baseline starts at the point.
  void drawString(std::string_view text, const CPoint& baseline);
  CCoord getStringWidth(std::string_view text);
  // The width text takes in font, as any image context draws it (for a
  // view that sizes itself before it draws).
  static CCoord getStringWidth(CFontRef font, std::string_view text);

  // Copies the part of the bitmap that starts at offset into dest.
  void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                  float alpha = 1.0f);

  cairo_t* getCairo() const { return cr; }
  bool isTypeOf(const char* name) const override;

 private:
  void setSourceColor(const CColor& color);
  void prepareStroke();
  void prepareFill();
  void drawShape(const CRect& rect, CDrawStyle style, void (CDrawContext::*path)(const CRect&));
  CPoint strokePoint(const CPoint& point) const;
  CRect snapped(const CRect& rect) const;
  void pathRect(const CRect& rect);
  void pathEllipse(const CRect& rect);
  void selectFont();

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  CRect surfaceRect;
  CRect clipRect;
  CColor frameColor = kBlackCColor;
  CColor fillColor = kWhiteCColor;
  CColor fontColor = kBlackCColor;
  CCoord lineWidth = 1;
  CLineStyle lineStyle = kLineSolid;
  CDrawMode drawMode = kAliasing;
  CFontRef font = kSystemFont;
  CPoint pen;
};
