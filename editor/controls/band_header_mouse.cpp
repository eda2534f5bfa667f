// The header's output area: a drag or a wheel turn there changes the output
// level, inside a host gesture on the Output parameter.
#include "editor/controls/band_header.h"
#include "editor/extended_listener.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cframe.h"

void CHeader::report() {
  // With no editor, the report is dropped.
  if (editor) editor->valueChanged(this);
}

CMouseEventResult CHeader::onMouseDown(const CPoint& where, CButtonState buttons) {
  // Only a left press inside the output area starts a drag; any other press is left unhandled.
  if (!(buttons & kLButton) || where.x < outputAreaLeft()) return kMouseEventNotHandled;
  drag.begin(where, getValue(), buttons, getRange());
  // The gesture opened here is closed in onMouseUp.
  if (CFrame* frame = getFrame()) frame->beginEdit(kOutput);
  // Handing the press on as a move lets the drag act on the press point at once.
  return onMouseMoved(where, buttons);
}

CMouseEventResult CHeader::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventHandled;
  const std::optional<float> next = drag.move(where, buttons);
  // If the drag gives no new value, nothing changes and nothing is reported.
  if (!next) return kMouseEventHandled;
  setValue(*next);
  // bounceValue keeps the value inside the control's range before it is drawn and reported.
  bounceValue();
  invalid();
  report();
  return kMouseEventHandled;
}

CMouseEventResult CHeader::onMouseUp(const CPoint&, CButtonState) {
  // The gesture ends only if a drag started, so a press outside the output area closes nothing.
  if (drag.isRunning()) {
    drag.end();
    if (CFrame* frame = getFrame()) frame->endEdit(kOutput);
  }
  return kMouseEventHandled;
}

bool CHeader::onWheel(const CPoint& where, float distance, CButtonState buttons) {
  if (where.x < outputAreaLeft()) return false;
  setValue(getValue() + wheelStep(distance, buttons));
  bounceValue();
  // A step that leaves the value unchanged sends no gesture; a change is reported inside a gesture
  // opened and closed around it.
  if (isDirty() && editor) {
    invalid();
    CFrame* frame = getFrame();
    if (frame) frame->beginEdit(kOutput);
    report();
    if (frame) frame->endEdit(kOutput);
  }
  return true;
}
