/*
 * Keeps one offscreen bitmap and a drawing context on it, both made on the first begin and
 * released in the destructor. begin clears the control's rectangle to transparent and returns the
 * context for drawing. paint copies that rectangle onto the window's context.
 */
#include "editor/plot/plot_layer.h"

#include <cairo.h>

#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

PlotLayer::~PlotLayer() {
  if (drawing) drawing->forget();
  if (bitmap) bitmap->forget();
}

CDrawContext* PlotLayer::begin(const CRect& control) {
  if (!bitmap) {
    bitmap = new CBitmap(control.right, control.bottom);
    // The failed bitmap is kept with no context, so this and every later begin return null and
    // paint draws nothing.
    if (!bitmap->isLoaded()) return nullptr;
    drawing = new CDrawContext(bitmap);
  }
  if (!drawing) return nullptr;
  // A drawing error sticks to a cairo context: start a fresh one.
  if (cairo_status(drawing->getCairo()) != CAIRO_STATUS_SUCCESS) {
    drawing->forget();
    drawing = new CDrawContext(bitmap);
  }
  // Transparent again, where the plot draws.
  cairo_t* cr = drawing->getCairo();
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_rectangle(cr, control.left, control.top, control.getWidth(), control.getHeight());
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
  drawing->resetClipRect();
  return drawing;
}

void PlotLayer::paint(CDrawContext* context, const CRect& control) const {
  if (drawing) context->drawBitmap(bitmap, control, control.getTopLeft());
}
