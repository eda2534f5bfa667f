#include "editor/plot/plot.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "sdk/gui/cdrawcontext.h"

CPlot::CPlot(const CRect& size, CExtendedListener* listener, CBitmap* background,
             float* overallFirst, float* overallSecond, float** bandsFirst, float** bandsSecond,
             CBitmap* font)
    : CControl(size, listener, 0, background),
      CTextPrinter(font),
      editor(listener),
      overall{overallFirst, overallSecond},
      bandCurves{bandsFirst, bandsSecond} {
  // The window's background image behind the plot, at the plot's place.
  setBackOffset(size.getTopLeft());
  setDirty(true);
}

bool CPlot::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CPlot") == 0) || CControl::isTypeOf(name);
}

void CPlot::draw(CDrawContext* context) {
  if (pBackground) context->drawBitmap(pBackground, size, backOffset);
  setDirty(false);
}

void CPlot::setLCDScale(float value) {
  zoom = value;
  setDirty(true);
}

void CPlot::setChannel(long view) {
  channel = view;
  setDirty(true);
}

void CPlot::setSPAN(bool on) {
  analyzerOn = on;
  setDirty(true);
}

void CPlot::setBandOn(long band, bool on) {
  bandOn[index(band)] = on;
  setDirty(true);
}

void CPlot::setActiveBand(long band) {
  if (band == activeBand) return;
  activeBand = band;
  setDirty(true);
}

void CPlot::setFreq(long band, float value) {
  freqValue[index(band)] = value;
  setDirty(true);
}

void CPlot::setGain(long band, float value) {
  gainValue[index(band)] = value;
  setDirty(true);
}

void CPlot::setQ(long band, float value) {
  qValue[index(band)] = value;
  setDirty(true);
}

void CPlot::setFLTType(long band, long type) {
  bandType[index(band)] = type;
  setDirty(true);
}

long CPlot::mouseMove(const CPoint&) { return -1; }

void CPlot::endMoving() {}

void CPlot::toggleInfo() {
  infoPage = !infoPage;
  prefsPage = false;
  setDirty(true);
}

void CPlot::displayBlockSizeInf(long, long) {}

void CPlot::setPower(bool on) {
  power = on;
  setDirty(true);
}

bool CPlot::allBinsBelow() { return true; }

void CPlot::setSPANColor(long value) { spanColor = value; }
void CPlot::setSPANSpeed(long value) { spanSpeed = value; }
void CPlot::setSPANMode(long value) { spanMode = value; }
void CPlot::setSPANHold(long value) { spanHold = value; }

void CPlot::setSPANWeight(long value) {
  spanWeight = value;
  setDirty(true);
}

void CPlot::setSPANDrive(float value) { drive = 36.0f * value - 12.0f; }
void CPlot::setSPANWidth(long value) { barWidth = value; }
void CPlot::setSPANOrder(long value) { filterOrder = value; }
void CPlot::resetSPAN() {}

void CPlot::goToPrefs() {
  prefsPage = true;
  infoPage = false;
  setDirty(true);
}

void CPlot::setSolo(long mask) {
  soloMask = mask;
  setDirty(true);
}

void CPlot::currMouseButtons(CButtonState buttons) { lastButtons = buttons; }

void CPlot::dimEQ(long level) {
  if (level == dim) return;
  dim = level;
  setDirty(true);
}

void CPlot::setAutoZoom(long value) {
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
