#include "editor/controls/resolution_selector.h"

#include <cstring>

#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

CResolution::CResolution(const CRect& size, CControlListener* listener, CBitmap* image, long tag)
    : CControl(size, listener, tag, image) {}

bool CResolution::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CResolution") == 0) || CControl::isTypeOf(name);
}

void CResolution::draw(CDrawContext* context) {
  if (pBackground) {
    const long step = paramContToLong(getValue(), 3);
    const long top = static_cast<long>(static_cast<double>(step) * pBackground->getHeight() / 3);
    context->drawBitmap(pBackground, size, CPoint(0, static_cast<CCoord>(top)));
  }
  setDirty(false);
}
