#include "presets/bar/vn_rocker_switch.h"

#include <cstring>

CVnRockerSwitch::CVnRockerSwitch(const CRect& size, CControlListener* listener, long tag,
                                 CCoord heightOfOneImage, CBitmap* background,
                                 const CPoint& offset, CRockerStyle style)
    : CRockerSwitch(size, listener, tag, heightOfOneImage, background, offset, style) {}

bool CVnRockerSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnRockerSwitch") == 0) || CRockerSwitch::isTypeOf(name);
}
