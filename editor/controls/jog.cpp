#include "editor/controls/jog.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

CJog::CJog(const CRect& size, CBitmap* jog, CBitmap* leftArea, CBitmap* rightArea,
           CBitmap* analyzerOn, CBitmap* matrixOn, CBitmap* indicator, CBitmap* monoImage,
           const CPoint& offset, CExtendedListener* listener)
    // No tag: the zoom is written plainly, never as a host gesture.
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

void CJog::draw(CDrawContext* context) {
  if (pBackground) context->drawBitmap(pBackground, size, CPoint(0, 0));
  setDirty(false);
}

CMouseEventResult CJog::onMouseDown(const CPoint&, CButtonState) { return kMouseEventNotHandled; }

bool CJog::onWheel(const CPoint&, float, CButtonState) { return false; }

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
  if (now - lastBlink <= 499) return;
  lastBlink = now;
  blinkPhase = 1 - blinkPhase;
  setDirty(true);
}

void CJog::setMono(bool state) {
  mono = state ? 1 : 0;
  setDirty(true);
}
