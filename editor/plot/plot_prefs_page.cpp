// The preferences page: its rows cycle the latency compensation, the zoom
// mode and the analyzer's settings on a click, the gain row drags or wheels
// the analyzer's input drive, SAVE AS stores the settings as the defaults,
// EXIT goes back to the response plot, and a small preview shows the
// analyzer in its chosen colours.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/extended_listener.h"
#include "editor/latency_listener.h"
#include "editor/plot/plot.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cframe.h"

namespace {

constexpr float kDriveMinDb = -12.0f;
constexpr float kDriveMaxDb = 24.0f;
// The drive drag: one dB per 40 pixels to the right or 20 up.
constexpr float kDrivePixelsX = 40.0f;
constexpr float kDrivePixelsY = 20.0f;
// Rows in the order the page draws them.
constexpr int kDrawOrder[] = {8, 7, 0, 1, 2, 3, 4, 5, 6};
constexpr int kLatencyRow = 8;

}  // namespace

// Draws the page base, the SAVE AS and EXIT buttons, each row's label and value, then the analyzer
// preview. A button is filled while hovered, and SAVE AS while saved, and its text is printed
// inverted then.
void CPlot::drawPrefsPage(CDrawContext* context) {
  drawPageBase(context);
  const CRect& area = geometry.area();
  context->setFrameColor(kLcdInverseBackground);
  context->setFillColor(kLcdInverseBackground);

  const CRect& saveAs = prefsLayout.saveAs;
  context->drawRect(saveAs, kDrawStroked);
  if (saved) {
    context->drawRect(saveAs, kDrawFilled);
    printText(context, CPoint(saveAs.left + 9, saveAs.top + 16), "SAVED", false, true);
  } else {
    const bool hovered = hoveredRow == kPrefsSaveAs;
    if (hovered) context->drawRect(saveAs, kDrawFilled);
    printText(context, CPoint(saveAs.left + 3, saveAs.top + 10), "SAVE AS", false, hovered);
    printText(context, CPoint(saveAs.left + 3, saveAs.top + 21), "DEFAULT", false, hovered);
  }
  const CRect& exit = prefsLayout.exit;
  const bool exitHovered = hoveredRow == kPrefsExit;
  context->drawRect(exit, kDrawStroked);
  if (exitHovered) context->drawRect(exit, kDrawFilled);
  printText(context, CPoint(exit.left + 12, exit.top + 16), "EXIT", false, exitHovered);

  // Row 8 is drawn first and row 4 is fifth, so the drawing order differs from the row numbers.
  for (int row : kDrawOrder) {
    // Drawing checks latencyRowShown, but hit testing checks latencyRowActive, so the row can be
    // visible yet not respond to clicks.
    if (row == kLatencyRow && !traits.latencyRowShown) continue;
    long value = 0;
    switch (row) {
      case 0: value = speed; break;
      case 1: value = spanMode; break;
      case 2: value = analyzer.holdIndex(); break;
      case 3: value = weighting; break;
      // The cast truncates toward zero, so a drive of -3.7 dB is shown as -3.
      case 4: value = static_cast<long>(analyzer.drive()); break;
      case 5: value = analyzer.getBarWidth(); break;
      case 6: value = filterOrder; break;
      case 7: value = autoZoom ? 1 : 0; break;
      default:
        value = -1;
        // With no latency listener the value stays -1.
        if (latency) latency->getLatencySettings(&value);
        break;
    }
    const CRect& rect = prefsLayout.rows[static_cast<size_t>(row)];
    const CCoord baseline = rect.bottom - 4;
    printText(context, CPoint(area.left - 16, baseline), prefsRowLabel(row), false,
              hoveredRow == PrefsLayout::rowArea(row));
    char text[24];
    prefsValueText(row, value, text);
    // The value is right-aligned at 6 pixels per character: "n/a" takes 18 pixels and ends at the
    // row's right edge.
    const auto width = static_cast<CCoord>(6 * std::strlen(text));
    printText(context, CPoint(rect.right - width, baseline), text, false, true);
  }
  drawAnalyzer(context, true);
}

CMouseEventResult CPlot::prefsClick(const CPoint& where, CButtonState buttons) {
  // The plot's own copy changes at once; the editor writes the parameter.
  constexpr CMouseEventResult kDone = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  // A click first finds the area under the pointer, then cycles that setting by one step and hands
  // the new value to the editor.
  switch (prefsLayout.hit(where, traits.latencyRowActive)) {
    case kPrefsLatency: {
      long mode = 0;
      if (latency) {
        latency->getLatencySettings(&mode);
        // Three modes wrap around: mode 2 goes to 0. Without a latency listener nothing changes,
        // but the page is still redrawn.
        latency->setLatencySettings(nextPrefsValue(mode, 3));
      }
      break;
    }
    case kPrefsSaveAs:
      // Shown until the button is released.
      saved = true;
      if (editor) editor->storeDefaults();
      setDirty(true);
      // Unlike the other rows, this returns an ordinary handled result so the mouse-up still
      // arrives. onMouseUp then clears saved and the button reads SAVE AS again.
      return kMouseEventHandled;
    case kPrefsZoom:
      autoZoom = !autoZoom;
      if (editor) editor->toggleAutoZoom(autoZoom);
      break;
    case kPrefsPreview:
      setSPANColor(nextPrefsValue(analyzer.colorIndex(), 4));
      if (editor) editor->changeSPANColor(static_cast<int>(analyzer.colorIndex()));
      break;
    case kPrefsSpeed:
      speed = nextPrefsValue(speed, 5);
      if (editor) editor->changeSPANSpeed(static_cast<int>(speed));
      break;
    case kPrefsMode:
      spanMode = nextPrefsValue(spanMode, 2);
      if (editor) editor->changeSPANMode(static_cast<int>(spanMode));
      break;
    case kPrefsHold:
      setSPANHold(nextPrefsValue(analyzer.holdIndex(), 6));
      if (editor) editor->changeSPANHold(static_cast<int>(analyzer.holdIndex()));
      break;
    case kPrefsResponse:
      weighting = nextPrefsValue(weighting, 3);
      if (editor) editor->changeSPANWeight(static_cast<int>(weighting));
      break;
    case kPrefsGain:
      // The drive follows the pointer until the button is released.
      driveDrag = true;
      dragStart = lastPoint = where;
      // During a drive drag, startQValue holds the drive in dB rather than a Q.
      startQValue = analyzer.drive();
      startButtons = buttons & (kButtonMask | kModifierMask);
      dragging = true;
      openGestureCount = 0;
      // This is the only open gesture, and closeGestures ends it on mouse-up.
      openGesture(kSPANDrive);
      // prefsClick only runs with a button down, and driveDrag is set, so onMouseMoved passes the
      // drag to dragDrive.
      return onMouseMoved(where, buttons);
    case kPrefsBarWidth:
      setSPANWidth(nextPrefsValue(analyzer.getBarWidth(), 3));
      if (editor) editor->changeSPANBarWidth(static_cast<int>(analyzer.getBarWidth()));
      break;
    case kPrefsFilters:
      filterOrder = nextPrefsValue(filterOrder, 2);
      if (editor) editor->changeSPANOrder(static_cast<int>(filterOrder));
      break;
    case kPrefsExit:
      if (CFrame* frame = getFrame()) frame->setCursor(kCursorCrosshair);
      infoPage = prefsPage = false;
      break;
    case kPrefsNone:
      // A click outside every area is left unhandled and does not redraw.
      return kMouseEventNotHandled;
  }
  setDirty(true);
  return kDone;
}

CMouseEventResult CPlot::dragDrive(const CPoint& where) {
  if (where != lastPoint) {
    lastPoint = where;
    const float dx = static_cast<float>(where.x - dragStart.x);
    const float dy = static_cast<float>(where.y - dragStart.y);
    // This starts from the drive at the press. Moving 80 pixels right and 20 up (dy -20) adds 2 +
    // 1 = 3 dB.
    float drive = startQValue + dx / kDrivePixelsX - dy / kDrivePixelsY;
    // std::clamp passes a NaN through unchanged, so a NaN is set to the minimum explicitly.
    drive = std::isnan(drive) ? kDriveMinDb : std::clamp(drive, kDriveMinDb, kDriveMaxDb);
    analyzer.setDriveDb(drive);
    if (editor) editor->changeSPANDrive(drive);
  }
  // The plot is invalidated even for an unmoved point, so the analyzer keeps redrawing.
  invalid();
  return kMouseEventHandled;
}

bool CPlot::prefsWheel(const CPoint& where, float distance) {
  // The wheel only counts over the gain row. Elsewhere it returns false and the event is left
  // unhandled.
  if (!prefsLayout.rows[4].pointInsideInclusive(where)) return false;
  // One dB per unit of the wheel.
  const float drive = std::clamp(analyzer.drive() + distance, kDriveMinDb, kDriveMaxDb);
  analyzer.setDriveDb(drive);
  if (editor) editor->changeSPANDrive(drive);
  invalid();
  return true;
}
