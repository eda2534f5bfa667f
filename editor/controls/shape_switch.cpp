#include "editor/controls/shape_switch.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "platform/param_steps.h"
#include "sdk/gui/cdrawcontext.h"

namespace {
constexpr CCoord kImageWidth = 22;
constexpr int kShapeSteps = 14;
}  // namespace

CMySwitch::CMySwitch(const CRect& size, CExtendedListener* listener, long tag, long firstSize,
                     long frameHeight, CBitmap* image, const CPoint& offset)
    : CControl(size, listener, tag, image),
      editor(listener),
      imageOffset(offset),
      firstSize(firstSize),
      frameHeight(frameHeight) {}

bool CMySwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMySwitch") == 0) || CControl::isTypeOf(name);
}

void CMySwitch::draw(CDrawContext* context) {
  if (pBackground) {
    const int step = paramContToLong(getValue(), kShapeSteps);
    const CPoint at(size.left + imageOffset.x, size.top + imageOffset.y);
    context->drawBitmap(pBackground,
                        CRect(at.x, at.y, at.x + kImageWidth, at.y + static_cast<CCoord>(frameHeight)),
                        CPoint(0, static_cast<CCoord>(step * frameHeight)));
  }
  setDirty(false);
}
