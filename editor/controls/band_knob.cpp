#include "editor/controls/band_knob.h"

#include <algorithm>
#include <cstring>

#include "editor/extended_listener.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

CMyEditKnob::CMyEditKnob(const CRect& size, CExtendedListener* listener, long tag,
                         long frameCount, long frameHeight, CBitmap* filmStrip,
                         const CPoint& /*offset*/, const CRect& /*entryRect*/, long kind)
    : CTextEdit(size, listener, tag, nullptr, filmStrip),
      editor(listener),
      frameCount(frameCount),
      frameHeight(frameHeight),
      kind(kind) {}

bool CMyEditKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMyEditKnob") == 0) || CTextEdit::isTypeOf(name);
}

long CMyEditKnob::getBand() const {
  switch (kind) {
    case kKnobFreq:
      return tag - 22;
    case kKnobGain:
      return tag - 54;
    case kKnobQ:
      return tag - 38;
    default:
      return -1;
  }
}

void CMyEditKnob::draw(CDrawContext* context) {
  if (pBackground && frameCount > 0) {
    // A value outside 0..1 (or NaN) shows the nearest end of the strip.
    float v = getValue();
    v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    const long frame = static_cast<long>(static_cast<float>(frameCount - 1) * v + 0.5f);
    context->drawBitmap(pBackground, size, CPoint(0, static_cast<CCoord>(frame * frameHeight)));
  }
  setDirty(false);
}

CMouseEventResult CMyEditKnob::onMouseDown(const CPoint&, CButtonState) {
  return kMouseEventNotHandled;
}

void CMyEditKnob::setFLTType(long type) {
  bandType = type;
  setDirty(true);
}

void CMyEditKnob::setChannel(long view) { channel = view; }
