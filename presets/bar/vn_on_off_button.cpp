#include "presets/bar/vn_on_off_button.h"

#include <cstring>

CVnOnOffButton::CVnOnOffButton(const CRect& size, CControlListener* listener, long tag,
                               CBitmap* background)
    : COnOffButton(size, listener, tag, background) {}

bool CVnOnOffButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVnOnOffButton") == 0) || COnOffButton::isTypeOf(name);
}
