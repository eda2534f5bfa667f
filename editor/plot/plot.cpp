/*
 * Builds the LCD plot and carries out the setters the editor calls. Most setters only store the
 * value and call setDirty, so the next draw repaints. draw picks one of three pages from the
 * prefsPage and infoPage flags and then restores the frame's clip. setFreq and setGain also turn
 * the value into a handle position through the geometry, and curvesChanged marks the kept curve
 * layer as stale.
 */
#include "editor/plot/plot.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "editor/latency_listener.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"

CPlot::CPlot(const CRect& size, CExtendedListener* listener, CBitmap* background,
             float* overallFirst, float* overallSecond, float** bandsFirst, float** bandsSecond,
             CBitmap* font)
    : CControl(size, listener, 0, background),
      CTextPrinter(font),
      editor(listener),
      latency(dynamic_cast<CLatencyListener*>(listener)),
      overall{overallFirst, overallSecond},
      bandCurves{bandsFirst, bandsSecond},
      geometry(size),
      prefsLayout(size, geometry.area()) {
  // Handles start at the area's top left until the editor places them.
  handleY.fill(static_cast<float>(geometry.area().top));
  // The window's background image behind the plot, at the plot's place.
  setBackOffset(size.getTopLeft());
  setDirty(true);
}

bool CPlot::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CPlot") == 0) || CControl::isTypeOf(name);
}

bool CPlot::isGainShape(long type) {
  return type == kLowShelf || type == kPeaking || type == kHighShelf;
}

float CPlot::getShownHandleY(long band) const {
  // Handles are stored on the ±24 dB scale and rescaled to the current range for display.
  return geometry.displayedHandleY(handleY[index(band)], dBRange);
}

float CPlot::bandHandleY(long band) const {
  // A shape without gain puts its handle on the zero line, whatever gain is stored.
  return isGainShape(bandType[index(band)]) ? getShownHandleY(band)
                                            : static_cast<float>(geometry.zeroLine());
}

uint64_t CPlot::ticks() const {
  const CFrame* frame = getFrame();
  // Without a frame there is no clock, so the tick count is 0.
  return frame ? frame->getTicks() : 0;
}

void CPlot::draw(CDrawContext* context) {
  if (!context) return;
  context->getClipRect(drawClip);
  if (pBackground) context->drawBitmap(pBackground, size, backOffset);
  // The preferences page wins if both page flags are ever set.
  if (prefsPage)
    drawPrefsPage(context);
  else if (infoPage)
    drawInfoPage(context);
  else
    drawResponsePage(context);
  context->setClipRect(drawClip);
  setDirty(false);
}

void CPlot::clipTo(CDrawContext* context, const CRect& rect) const {
  CRect clip = rect;
  clip.bound(drawClip);
  context->setClipRect(clip);
}

void CPlot::setLCDScale(float value) {
  zoom = value;
  // The displayed dB range follows from the zoom, and handle positions shown on screen follow from
  // that range.
  dBRange = PlotGeometry::dBRange(value);
  setDirty(true);
}

void CPlot::setChannel(long view) {
  channel = view;
  setDirty(true);
}

void CPlot::setSPAN(bool on) {
  if (getFrame())
    analyzer.setOn(on, ticks());
  else
    analyzer.setOnWithoutClock(on);
  setDirty(true);
}

void CPlot::setBandOn(long band, bool on) {
  if (!validBand(band)) return;
  bandOn[index(band)] = on;
  setDirty(true);
}

void CPlot::setActiveBand(long band) {
  // Locating keeps the focus band fixed. Otherwise -1 clears the band and also returns the drag
  // mode to normal.
  if (mouseMode == kPlotMouseLocating) return;
  if (band != -1 && !validBand(band)) return;
  if (band == -1) mouseMode = kPlotMouseNormal;
  if (band == activeBand) return;
  activeBand = band;
  setDirty(true);
}

void CPlot::curvesChanged() {
  // A stale layer makes the next draw render the curves again instead of reusing the kept image.
  layerValid = false;
  setDirty(true);
}

void CPlot::setFreq(long band, float value) {
  if (!validBand(band)) return;
  freqValue[index(band)] = value;
  // The frequency and its handle position are set together, so the handle always matches the
  // stored value.
  handleX[index(band)] = geometry.handleX(value);
  setDirty(true);
}

void CPlot::setGain(long band, float value) {
  if (!validBand(band)) return;
  gainValue[index(band)] = value;
  handleY[index(band)] = geometry.storedHandleY(value);
  setDirty(true);
}

void CPlot::setQ(long band, float value) {
  if (!validBand(band)) return;
  qValue[index(band)] = value;
  setDirty(true);
}

void CPlot::setFLTType(long band, long type) {
  if (!validBand(band)) return;
  bandType[index(band)] = type;
  setDirty(true);
}

void CPlot::endMoving() {
  // Redraws only when a move was in progress, so repeated calls cost nothing.
  if (!moving) return;
  moving = false;
  invalid();
}

void CPlot::toggleInfo() {
  if (infoPage) {
    // From info back to the response page, from preferences to info, and from the response page to
    // preferences.
    infoPage = prefsPage = false;
  } else if (prefsPage) {
    prefsPage = false;
    infoPage = true;
  } else {
    prefsPage = true;
  }
  setDirty(true);
}

void CPlot::goToPrefs() {
  infoPage = false;
  prefsPage = true;
  setDirty(true);
}

void CPlot::displayBlockSizeInf(long first, long second) {
  // Kept for the pages; nothing shows them.
  blockSizeInfo[0] = first;
  blockSizeInfo[1] = second;
  blockSizeShown = true;
}

void CPlot::setPower(bool on) {
  power = on;
  setDirty(true);
}

bool CPlot::allBinsBelow() { return analyzer.allBelow(); }

void CPlot::setSPANColor(long value) { analyzer.setColor(value); }
// Speed, mode and order are only stored, with no redraw; they are read from here when they are
// next used.
void CPlot::setSPANSpeed(long value) { speed = value; }
void CPlot::setSPANMode(long value) { spanMode = value; }
void CPlot::setSPANHold(long value) { analyzer.setHold(value); }

void CPlot::setSPANWeight(long value) {
  weighting = value;
  setDirty(true);
}

void CPlot::setSPANDrive(float value) { analyzer.setDriveValue(value); }
void CPlot::setSPANWidth(long value) { analyzer.setBarWidth(value); }
void CPlot::setSPANOrder(long value) { filterOrder = value; }
void CPlot::resetSPAN() { analyzer.resetHolds(); }

void CPlot::setSolo(long mask) {
  soloMask = mask;
  setDirty(true);
}

void CPlot::dimEQ(long level) {
  // Only a change needs a redraw: the editor sets the level every step.
  if (level == dim) return;
  dim = level;
  setDirty(true);
}

void CPlot::setAutoZoom(long value) {
  // Any value other than 0 switches auto zoom on.
  autoZoom = value != 0;
  setDirty(true);
}

void CPlot::setHuntingQ(float value) {
  huntingQ = value;
  setDirty(true);
}

void CPlot::setHuntingGain(float value) {
  huntingGain = value;
  setDirty(true);
}
