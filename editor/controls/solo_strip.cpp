#include "editor/controls/solo_strip.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "platform/param_steps.h"
#include "sdk/gui/cdrawcontext.h"

CSoloist::CSoloist(const CRect& size, CExtendedListener* listener, CBitmap* image)
    : CControl(size, nullptr, 0, image), editor(listener) {}

bool CSoloist::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSoloist") == 0) || CControl::isTypeOf(name);
}

void CSoloist::setValue(float value, bool /*notify*/) {
  mask = paramContToLong(value, 256);
  setDirty(true);
}

void CSoloist::animate(uint64_t now) {
  if (now - lastBlink < 500) return;
  lastBlink = now;
  blinkPhase = 1 - blinkPhase;
  setDirty(true);
}

void CSoloist::draw(CDrawContext* context) {
  if (pBackground) context->drawBitmap(pBackground, size, CPoint(0, 0));
  setDirty(false);
}
