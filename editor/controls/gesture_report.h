// A control's new value reaching the kit's plain listener inside a host
// gesture on the control's tag; without a listener nothing is opened.
#pragma once

#include "sdk/gui/ccontrol.h"

inline void reportInGesture(CControl& control) {
  CControlListener* listener = control.getListener();
  if (!listener) return;
  control.beginEdit();
  listener->valueChanged(&control);
  control.endEdit();
}
