/*
 * A three-step selector drawn from a vertically stacked image and set by clicking one of three
 * equal segments along its top. draw maps the value to a step and shows that step's third of the
 * image. onMouseDown finds the segment under the press, stores that step's value and reports it,
 * all inside one edit.
 */
#include "editor/controls/resolution_selector.h"

#include <cstring>

#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

namespace {
constexpr int kSteps = 3;
constexpr CCoord kSegmentHeight = 18;
}  // namespace

CResolution::CResolution(const CRect& size, CControlListener* listener, CBitmap* image, long tag)
    : CControl(size, listener, tag, image) {}

bool CResolution::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CResolution") == 0) || CControl::isTypeOf(name);
}

void CResolution::draw(CDrawContext* context) {
  if (pBackground) {
    const long step = paramContToLong(getValue(), kSteps);
    // For example, step 1 of a 90-pixel-high image starts at source row 30.
    const long top = static_cast<long>(static_cast<double>(step) * pBackground->getHeight() / kSteps);
    context->drawBitmap(pBackground, size, CPoint(0, static_cast<CCoord>(top)));
  }
  setDirty(false);
}

CRect CResolution::segment(int step) const {
  // The segment width is truncated: a 100-pixel-wide control gives 33-pixel segments starting at
  // 0, 33 and 66.
  const auto w = static_cast<CCoord>(static_cast<long>(size.getWidth() / kSteps));
  return CRect(size.left + w * step, size.top, size.left + w * (step + 1), size.top + kSegmentHeight);
}

CMouseEventResult CResolution::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  beginEdit();
  // A press outside every segment still opens and closes an edit but changes nothing.
  for (int step = 0; step < kSteps; ++step)
    if (segment(step).pointInsideInclusive(where)) {
      setValue(paramLongToCont(step, kSteps));
      if (listener) listener->valueChanged(this);
      setDirty(true);
      break;
    }
  endEdit();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
