#include "presets/bar/save_load_button.h"

#include <cstring>

CSaveLoadButton::CSaveLoadButton(const CRect& size, CControlListener* listener, long tag,
                                 CCoord heightOfOneImage, CBitmap* background,
                                 const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, background, offset) {}

bool CSaveLoadButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSaveLoadButton") == 0) || CKickButton::isTypeOf(name);
}
