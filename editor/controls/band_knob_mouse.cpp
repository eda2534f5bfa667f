// The band knobs under the pointer and the wheel.
#include "editor/controls/band_knob.h"
#include "editor/extended_listener.h"
#include "sdk/gui/cframe.h"

CMouseEventResult CMyEditKnob::onMouseDown(const CPoint& where, CButtonState buttons) {
  // While the entry is open the field takes its own clicks.
  if (isEntryOpen()) return CTextEdit::onMouseDown(where, buttons);
  // A press with neither the left nor the right button is left unhandled.
  if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
  // A press on a band knob switches its band on before anything else happens.
  if (isBandKnob() && editor) editor->forceBandOn(getBand());
  // A right press on a frequency knob starts a locate; the release clears it with locateFreq(-1).
  locating = (buttons & kRButton) && kind == kKnobFreq && editor;
  if (locating) editor->locateFreq(getBand());
  // A press that locates keeps the release, which ends the locate.
  const CMouseEventResult done =
      locating ? kMouseEventHandled : kMouseDownEventHandledButDontNeedMovedOrUpEvents;

  CFrame* frame = getFrame();
  // A double-click opens the entry unless the field already has the focus. Without a frame,
  // takeFocus is called directly.
  if ((buttons & kDoubleClick) && !(frame && frame->getFocusView() == this)) {
    if (knobTakesEntry(kind, bandType)) {
      if (frame)
        frame->setFocusView(this);
      else
        takeFocus();
    }
    return done;
  }
  // Control-click resets gain or output to the default value. Output always reports; gain reports
  // only when the value changed.
  if ((buttons & kControl) && (kind == kKnobGain || kind == kKnobOutput)) {
    setValue(getDefaultValue());
    if (kind == kKnobOutput || isDirty()) {
      openGestures();
      report();
      closeGestures();
    }
    return done;
  }
  // Any other press starts a drag from the current value. It opens a gesture that the release
  // closes.
  drag.begin(where, getValue(), buttons, getRange());
  openGestures();
  return onMouseMoved(where, buttons);
}

CMouseEventResult CMyEditKnob::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton)) || !drag.isRunning()) return kMouseEventNotHandled;
  const std::optional<float> next = drag.move(where, buttons);
  if (!next) return kMouseEventHandled;
  setValue(*next);
  bounceValue();
  // A value is reported only when it changed and a listener is set.
  if (isDirty() && listener) {
    invalid();
    report();
  }
  return kMouseEventHandled;
}

CMouseEventResult CMyEditKnob::onMouseUp(const CPoint&, CButtonState) {
  // Every release ends the locate, the drag and the gesture, whatever the press began.
  if (editor) editor->locateFreq(-1);
  locating = false;
  drag.end();
  closeGestures();
  return kMouseEventHandled;
}

bool CMyEditKnob::onWheel(const CPoint&, float distance, CButtonState buttons) {
  // Without a listener the wheel is refused. Otherwise each step is reported in a gesture of its
  // own.
  if (!listener) return false;
  setValue(getValue() + wheelStep(distance, buttons));
  bounceValue();
  invalid();
  openGestures();
  report();
  closeGestures();
  return true;
}
