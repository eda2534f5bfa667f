/*
 * A row of eight solo buttons drawn over one image, with the soloed buttons blinking. The mask
 * holds one bit per band. setValue loads it from the parameter, onMouseDown flips a bit or clears
 * all bits and sends the mask to the editor, and animate marks the strip dirty whenever the
 * blinker steps. draw paints the normal look, then in blink phase 1 copies the lit look, kLitRow
 * lower in the image, over each button whose bit is set.
 */
#include "editor/controls/solo_strip.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "platform/param_steps.h"
#include "sdk/gui/cdrawcontext.h"

namespace {
// Each button's left edge from the strip's; buttons are 21 pixels square.
constexpr std::array<CCoord, CSoloist::kButtons> kButtonLeft = {8, 78, 147, 215, 285, 355, 423, 493};
constexpr CCoord kButtonSize = 21;
// Any of these flags on a press clears every solo instead of toggling one button.
constexpr CButtonState kClearsAll =
    kRButton | kShift | kControl | kAlt | kApple | kDoubleClick;
}  // namespace

CSoloist::CSoloist(const CRect& size, CExtendedListener* listener, CBitmap* image)
    : CControl(size, nullptr, 0, image), editor(listener) {}

bool CSoloist::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSoloist") == 0) || CControl::isTypeOf(name);
}

CRect CSoloist::buttonRect(int band) const {
  const CCoord left = size.left + kButtonLeft[static_cast<size_t>(band)];
  return CRect(left, size.top, left + kButtonSize, size.top + kButtonSize);
}

void CSoloist::setValue(float value, bool /*notify*/) {
  // The 256 steps cover every mask of the eight one-bit buttons; for example, step 5 solos bands 0
  // and 2.
  mask = paramContToLong(value, 256);
  setDirty(true);
}

void CSoloist::animate(uint64_t now) {
  if (blinker.step(now)) setDirty(true);
}

void CSoloist::draw(CDrawContext* context) {
  if (pBackground) {
    context->drawBitmap(pBackground, size, CPoint(0, 0));
    if (mask != 0 && blinker.getPhase() == 1)
      for (int b = 0; b < kButtons; ++b)
        if (mask & (1 << b)) {
          const CRect button = buttonRect(b);
          context->drawBitmap(pBackground, button,
                              CPoint(button.left - size.left, button.top - size.top + kLitRow));
        }
  }
  setDirty(false);
}

CMouseEventResult CSoloist::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
  if (buttons & kClearsAll) {
    // The local mask is cleared before the editor is told, so the next draw shows no lit buttons.
    mask = 0;
    if (editor) editor->soloBands(0);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  for (int b = 0; b < kButtons; ++b)
    if (buttonRect(b).pointInsideInclusive(where)) {
      // What the strip shows comes back through parameter 79.
      mask ^= 1 << b;
      // The whole mask is sent, not just the toggled band, so the editor gets the full solo state.
      if (editor) editor->soloBands(mask);
      break;
    }
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
