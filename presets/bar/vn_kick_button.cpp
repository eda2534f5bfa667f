#include "presets/bar/vn_kick_button.h"

#include <cstring>

CVnKickButton::CVnKickButton(const CRect& size, CControlListener* listener, long tag,
                             CCoord heightOfOneImage, CBitmap* background, const CPoint& offset,
                             bool doubleClickOnly)
    : CKickButton(size, listener, tag, heightOfOneImage, background, offset),
      doubleClickOnly(doubleClickOnly) {}

bool CVnKickButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnKickButton") == 0) || CKickButton::isTypeOf(name);
}
