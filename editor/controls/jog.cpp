/*
 * Holds the jog's display state and draws it: the disk, the zoom indicator frame chosen from the
 * value, the two channel areas, and the analyzer, M/S and mono overlays. The editor pushes state
 * in through the setters, which only store it and mark the jog dirty; draw reads it back. The
 * constructor retains the five images and the destructor releases them, so the jog holds them for
 * as long as it lives.
 */
#include "editor/controls/jog.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

namespace {
// The channel areas' image rows: off, on, the M/S forms, the listen blink
// (L/R and M/S) and the mono look.
constexpr long kAreaHeight = 37;
// Each row is a multiple of kAreaHeight: M/S at 2, listen at 4, listen with M/S at 5, mono at 6.
constexpr long kMatrixRow = 74;
constexpr long kListenRow = 148;
constexpr long kListenMatrixRow = 185;
constexpr long kMonoRow = 222;
constexpr CCoord kAreaWidth = 38;
}  // namespace

CJog::CJog(const CRect& size, CBitmap* jog, CBitmap* leftArea, CBitmap* rightArea,
           CBitmap* analyzerOn, CBitmap* matrixOn, CBitmap* indicator, CBitmap* monoImage,
           const CPoint& offset, CExtendedListener* listener)
    // No tag of its own: the editor writes each zoom it reports inside a
    // host gesture on PlotRange.
    : CKnob(size, listener, -1, jog, indicator, offset),
      editor(listener),
      images{leftArea, rightArea, analyzerOn, matrixOn, monoImage} {
  for (CBitmap* image : images)
    if (image) image->remember();
}

CJog::~CJog() {
  for (CBitmap* image : images)
    if (image) image->forget();
}

bool CJog::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CJog") == 0) || CKnob::isTypeOf(name);
}

long CJog::channelRow(long side) const {
  // A side is shown when it is the current channel or when channel is 3, LINK.
  const bool shown = channel == side || channel == 3;
  // For example, M/S on with the side shown gives 74 + 37 = 111.
  long row = (matrix ? kMatrixRow : 0) + (shown ? kAreaHeight : 0);
  // The listen blink overrides this in the lit phase; mono overrides everything.
  if (listen == side && blinker.getPhase() == 1) row = matrix ? kListenMatrixRow : kListenRow;
  if (mono) row = kMonoRow;
  return row;
}

void CJog::draw(CDrawContext* context) {
  CBitmap* leftArea = images[0];
  CBitmap* rightArea = images[1];
  CBitmap* analyzerOn = images[2];
  CBitmap* matrixOn = images[3];
  // Nothing but the dirty reset happens unless these six images exist. The mono image is checked
  // on its own.
  if (pBackground && pHandle && leftArea && rightArea && analyzerOn && matrixOn) {
    const CCoord l = size.left, t = size.top;
    context->drawBitmap(pBackground, CRect(l, t, l + 129, t + 122));
    // The value picks one of 101 steps, and that step selects both the arc position and the strip
    // frame.
    const int step = paramContToLong(getValue(), kJogIndicatorSteps);
    const CPoint at = CPoint(l, t) + jogIndicatorOffset(step);
    context->drawBitmap(pHandle, CRect(at, CPoint(kJogIndicatorSize, kJogIndicatorSize)),
                        CPoint(0, static_cast<CCoord>(kJogIndicatorSize * step)));
    const CPoint areaSize(kAreaWidth, kAreaHeight);
    context->drawBitmap(leftArea, CRect(CPoint(l, t), areaSize),
                        CPoint(0, static_cast<CCoord>(channelRow(1))));
    context->drawBitmap(rightArea, CRect(CPoint(l + 91, t), areaSize),
                        CPoint(0, static_cast<CCoord>(channelRow(2))));
    if (analyzer) context->drawBitmap(analyzerOn, CRect(CPoint(l + 2, t + 85), areaSize));
    // The M/S overlay stays hidden in mono.
    if (matrix && !mono) context->drawBitmap(matrixOn, CRect(CPoint(l + 91, t + 85), areaSize));
    if (mono && images[4]) context->drawBitmap(images[4], CRect(l + 41, t, l + 89, t + 21));
  }
  setDirty(false);
}

void CJog::setChannel(long view) {
  channel = view;
  setDirty(true);
}

void CJog::setMatrix(bool state) {
  matrix = state;
  setDirty(true);
}

void CJog::setSPAN(bool on) {
  analyzer = on;
  setDirty(true);
}

void CJog::setListen(long mode) {
  listen = mode;
  setDirty(true);
}

void CJog::blink(uint64_t now) {
  // The jog is marked dirty only on a flip, so idle steps between flips cause no redraw.
  if (blinker.step(now)) setDirty(true);
}

void CJog::setMono(bool state) {
  // Stored as an int; getMono turns it back into a bool.
  mono = state ? 1 : 0;
  setDirty(true);
}
