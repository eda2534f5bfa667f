// The jog under the pointer: the zoom drag on the centre disk, the ring's
// sectors, the wheel and the analyzer hover.
#include "editor/controls/jog.h"
#include "editor/extended_listener.h"

// The jog redraws before the editor is told; without an editor, only the redraw happens.
void CJog::reportZoom() {
  invalid();
  if (editor) editor->jogLCDScale(this);
}

CMouseEventResult CJog::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
  // Control-click anywhere on the jog resets the zoom and reports only a change. No sector is
  // pressed.
  if (buttons & kControl) {
    setValue(getDefaultValue());
    if (isDirty()) reportZoom();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  const JogArea area = areaAt(where);
  if (area == JogArea::kCentre) {
    // Only the left button drags; any other press on the disk is not
    // handled and leaves nothing open.
    if (buttons & kLButton) drag.begin(where, getValue(), buttons, getRange());
    // The first move is at the press point, which DragScale ignores, so the press alone changes
    // nothing.
    return onMouseMoved(where, buttons);
  }
  // Sectors act on the press and want no later events.
  pressSector(area, buttons);
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CJog::pressSector(JogArea area, CButtonState buttons) {
  if (!editor) return;
  // The right button or Alt asks for Listen on the side sectors.
  const bool withListen = (buttons & (kRButton | kAlt)) != 0;
  switch (area) {
    case JogArea::kLeft:
      // In mono the side, M/S and LINK sectors do nothing; the analyzer still works.
      if (!mono) pressSide(1, withListen);
      break;
    case JogArea::kRight:
      if (!mono) pressSide(2, withListen);
      break;
    case JogArea::kAnalyzer:
      // A right press opens the preferences and leaves the analyzer state as it is.
      if (buttons & kRButton) {
        editor->goToPrefs();
      } else {
        // The local state flips before the editor is told, so the jog shows it at once.
        analyzer = !analyzer;
        setDirty(true);
        editor->toggleSPAN();
      }
      break;
    case JogArea::kMatrix:
      if (!mono) {
        matrix = !matrix;
        setDirty(true);
        editor->toggleMS();
      }
      break;
    case JogArea::kLink:
      // LINK switches between channel 3 and the left view, 1.
      if (!mono) editor->channelChanged(channel == 3 ? 1 : 3);
      break;
    default:
      break;
  }
}

void CJog::pressSide(long side, bool withListen) {
  if (listen == side) {
    // A click on the listening side ends Listen.
    listen = 0;
    editor->channelListen(0);
  } else {
    // A press on the other side first ends any running Listen. It starts Listen there only with
    // withListen; a plain press just switches the view.
    if (listen != 0) {
      listen = 0;
      editor->channelListen(0);
    }
    if (withListen) {
      listen = side;
      // The new listening side shows lit at once.
      blinker.light();
      editor->channelListen(side);
    }
  }
  setDirty(true);
  // In LINK both sets are shown already: only Listen changes.
  if (channel != 3) editor->channelChanged(side);
}

CMouseEventResult CJog::onMouseMoved(const CPoint& where, CButtonState buttons) {
  // Hover matters only with the analyzer on. It reads true only while no button is held over that
  // sector.
  if (analyzer && editor)
    editor->mouseOverSPAN(buttons == 0 && areaAt(where) == JogArea::kAnalyzer);
  // Only a left-button drag begun on the disk moves the zoom.
  if (!(buttons & kLButton) || !drag.isRunning()) return kMouseEventNotHandled;
  const std::optional<float> next = drag.move(where, buttons);
  if (!next) return kMouseEventHandled;
  setValue(*next);
  bounceValue();
  if (isDirty()) reportZoom();
  return kMouseEventHandled;
}

CMouseEventResult CJog::onMouseUp(const CPoint&, CButtonState) {
  // Ends the drag whether or not one was running.
  drag.end();
  return kMouseEventHandled;
}

CMouseEventResult CJog::onMouseEntered(const CPoint& where, CButtonState) {
  if (editor && areaAt(where) == JogArea::kAnalyzer) editor->mouseOverSPAN(true);
  return kMouseEventHandled;
}

CMouseEventResult CJog::onMouseExited(const CPoint&, CButtonState) {
  // Leaving the jog always clears the hover.
  if (editor) editor->mouseOverSPAN(false);
  return kMouseEventHandled;
}

bool CJog::onWheel(const CPoint&, float distance, CButtonState buttons) {
  // The wheel works without an editor; the value still changes and the jog is redrawn.
  setValue(getValue() + wheelStep(distance, buttons));
  bounceValue();
  if (isDirty()) reportZoom();
  return true;
}
