// The preset bar's buttons show a hover frame while the pointer is over
// them: this adds the flag and its upkeep to a kit control.
#pragma once

#include "sdk/gui/cbuttonstate.h"
#include "sdk/gui/cgeometry.h"

template <class Control>
class HoverLook : public Control {
 public:
  using Control::Control;

  CMouseEventResult onMouseEntered(const CPoint&, CButtonState) override {
    setHover(true);
    return kMouseEventHandled;
  }
  CMouseEventResult onMouseExited(const CPoint&, CButtonState) override {
    setHover(false);
    return kMouseEventHandled;
  }

 protected:
  void setHover(bool state) {
    hover = state;
    this->invalid();
  }

  bool hover = false;
};
