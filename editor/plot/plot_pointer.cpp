// The pointer and the wheel on the response page: hovering a handle gives
// its band the focus, dragging moves its frequency and gain (Shift: its Q;
// Alt: gain only), the right button or Control locates the band and Shift
// then snaps to its harmonics; the wheel turns the focused band's Q, the
// analyzer drive (Control) or the zoom.  Clicks on the two pages go to
// their own handlers (plot_prefs_page.cpp).
#include <algorithm>
#include <cmath>

#include "editor/extended_listener.h"
#include "editor/plot/plot.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cframe.h"

namespace {

// What a drag compares: the buttons and the modifiers, not the click count.
constexpr CButtonState kDragState = kButtonMask | kModifierMask;
constexpr CCoord kHitReach = 10;
// Pixels of a full sweep: Q over 400 to the right or 200 up.
constexpr float kQDragX = 400.0f;
constexpr float kQDragY = 200.0f;
// The 0 dB detent: pixels either side of the zero line.
constexpr int64_t kDetentPixels = 4;

}  // namespace

long CPlot::mouseMove(const CPoint& where) {
  if (dragging || mouseMode == kPlotMouseLocating) return activeBand;
  // The pages show no handles to catch.
  if (!onResponsePage()) return -1;
  const CCoord dx = where.x - geometry.area().left;
  for (size_t b = 0; b < bandOn.size(); ++b) {
    if (!bandOn[b]) continue;
    const CCoord x = handleX[b];
    const CCoord y = bandHandleY(static_cast<long>(b));
    if (dx >= x - kHitReach && dx <= x + kHitReach && where.y >= y - kHitReach &&
        where.y <= y + kHitReach)
      return static_cast<long>(b);
  }
  return -1;
}

void CPlot::updateHover(const CPoint& where, bool fromEnter) {
  const int row = prefsLayout.hit(where, traits.latencyRowActive);
  const bool changed = row != hoveredRow;
  hoveredRow = row;
  // The page shows the row under the pointer; the analyzer redraws anyway.
  if ((changed && (prefsPage || analyzer.isOn())) || (fromEnter && analyzer.isOn()))
    setDirty(true);
}

CMouseEventResult CPlot::onMouseEntered(const CPoint& where, CButtonState) {
  updateHover(where, true);
  if (onResponsePage())
    if (CFrame* frame = getFrame()) frame->setCursor(kCursorCrosshair);
  if (!editor) return kMouseEventNotHandled;
  if (!power) return kMouseEventHandled;
  editor->bandFocus(mouseMove(where), true);
  return kMouseEventHandled;
}

CMouseEventResult CPlot::onMouseExited(const CPoint&, CButtonState) {
  hoveredRow = kPrefsNone;
  mouseMode = kPlotMouseNormal;
  if (CFrame* frame = getFrame()) frame->setCursor(kCursorDefault);
  if (editor) {
    editor->bandFocus(-1, false);
    editor->locateFreq(-1);
  }
  setDirty(true);
  return kMouseEventHandled;
}

CMouseEventResult CPlot::onMouseMoved(const CPoint& where, CButtonState buttons) {
  if (buttons & (kLButton | kRButton)) return driveDrag ? dragDrive(where) : dragBand(where, buttons);
  if (!dragging) updateHover(where, false);
  if (!editor) return kMouseEventNotHandled;
  editor->bandFocus(mouseMove(where), true);
  return kMouseEventHandled;
}

CMouseEventResult CPlot::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
  // Another button pressed during a drag joins it: no second set of brackets.
  if (dragging) return onMouseMoved(where, buttons);
  if (prefsPage) return prefsClick(where, buttons);
  if (infoPage) {
    infoPage = prefsPage = false;
    setDirty(true);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  gainSnapped = false;
  if (!validBand(activeBand)) return kMouseEventNotHandled;
  const long band = activeBand;
  const size_t b = index(band);
  startHandle = CPoint(handleX[b], bandHandleY(band));
  currentHandle = startHandle;
  dragStart = lastPoint = where;
  startQValue = qValue[b];
  startButtons = buttons & kDragState;
  startHuntingGain = huntingGain;
  previousGain = gainValue[b];
  // A press that locates switches to locating at once: a quick drag before
  // the next look at the buttons moves the locate, never the band's gain.
  const bool locates = (buttons & (kRButton | kControl)) && !(buttons & kAlt);
  const bool startsLocating = locates && mouseMode != kPlotMouseLocating;
  if (locates) mouseMode = kPlotMouseLocating;
  if ((startsLocating || (buttons & kRButton)) && editor)
    editor->locateFreq(static_cast<int>(band));

  openGestureCount = 0;
  if (channel == kChannelLeft || channel == kChannelLink)
    for (long base : {kFltFreq, kFltGain, kFltQ}) openGesture(base + band);
  if (channel == kChannelRight || channel == kChannelLink)
    for (long base : {kFltFreq, kFltGain, kFltQ}) openGesture(base + kSecondSetOffset + band);
  dragging = true;
  return onMouseMoved(where, buttons);
}

void CPlot::openGesture(long parameter) {
  CFrame* frame = getFrame();
  if (!frame || openGestureCount >= static_cast<int>(openGestures.size())) return;
  frame->beginEdit(parameter);
  openGestures[static_cast<size_t>(openGestureCount++)] = parameter;
}

void CPlot::closeGestures() {
  CFrame* frame = getFrame();
  for (int i = 0; i < openGestureCount; ++i)
    if (frame) frame->endEdit(openGestures[static_cast<size_t>(i)]);
  openGestureCount = 0;
}

CMouseEventResult CPlot::dragBand(const CPoint& where, CButtonState buttons) {
  // Only a drag this plot began edits, and only a band in focus.
  if (!dragging) return kMouseEventNotHandled;
  if (!validBand(activeBand)) return kMouseEventHandled;
  const long band = activeBand;
  const size_t b = index(band);
  const CButtonState held = buttons & kDragState;

  if (held != startButtons) {
    // A modifier pressed or released re-anchors, so the handle does not jump.
    const bool hadControl = (startButtons & kControl) != 0;
    const bool hasControl = (held & kControl) != 0;
    if (hadControl && !hasControl) startHandle.y = currentHandle.y = bandHandleY(band);
    if (!hadControl && hasControl) startHuntingGain = huntingGain;
    if (harmonicIndex >= 0 && harmonicIndex < kHarmonicMarks && !(held & kShift)) {
      // The hunt ends: the drag goes on from the harmonic it snapped to.
      dragStart.x += currentHandle.x - markX[static_cast<size_t>(harmonicIndex)];
      harmonicIndex = -1;
      hunting = false;
      startButtons = held;
    } else {
      dragStart = where;
      startHandle = currentHandle;
      startQValue = qValue[b];
      startButtons = held;
    }
  }
  if (where == lastPoint) {
    invalid();
    return kMouseEventHandled;
  }
  lastPoint = where;

  const float dx = static_cast<float>(where.x - dragStart.x);
  const float dy = static_cast<float>(where.y - dragStart.y);
  if ((held & kShift) && mouseMode == kPlotMouseNormal) {
    const float value = unitValue(startQValue + dx / kQDragX - dy / kQDragY);
    if (editor) editor->qChanged(nullptr, band, value);
    invalid();
    return kMouseEventHandled;
  }

  const CPoint previous = currentHandle;
  if (mouseMode != kPlotMouseVertical) currentHandle.x = startHandle.x + static_cast<CCoord>(dx);
  currentHandle.y = startHandle.y + static_cast<CCoord>(dy);
  const CRect& area = geometry.area();
  if (currentHandle.x != previous.x) {
    float value;
    if (hunting) {
      // Snap to the nearest harmonic inside the axis.
      int nearest = -1;
      int64_t best = 10000;
      for (int k = 0; k < kHarmonicMarks; ++k) {
        const float mark = markValue[static_cast<size_t>(k)];
        if (!(mark >= 0.0f && mark <= 1.0f)) continue;
        const int64_t distance =
            std::llabs(static_cast<int64_t>(currentHandle.x - markX[static_cast<size_t>(k)]));
        if (distance < best) {
          best = distance;
          nearest = k;
        }
      }
      harmonicIndex = nearest >= 0 ? nearest : 1;
      value = markValue[static_cast<size_t>(harmonicIndex)];
    } else {
      value = static_cast<float>(currentHandle.x) / static_cast<float>(area.right - area.left);
    }
    if (editor) editor->freqChanged(nullptr, band, unitValue(value));
  }
  if (currentHandle.y != previous.y) {
    const auto height = static_cast<float>(area.bottom - area.top);
    const auto y = static_cast<float>(currentHandle.y);
    const auto zero = static_cast<float>(geometry.zeroLine());
    if (mouseMode == kPlotMouseLocating) {
      const float value = unitValue(startHuntingGain - (y - static_cast<float>(startHandle.y)) / height);
      if (editor) editor->huntingGainChanged(value);
      huntingGain = value;
    } else if (isGainShape(bandType[b])) {
      // The gain follows the scale shown; near 0 dB it snaps there and
      // stays until the button is released.
      float value = (zero - y) * dBRange / (height * 24.0f) + 0.5f;
      const auto fromZero = static_cast<int64_t>(y - zero);
      if (fromZero >= -kDetentPixels && fromZero <= kDetentPixels &&
          (gainSnapped || std::fabs(value - 0.5f) < std::fabs(previousGain - 0.5f))) {
        value = 0.5f;
        gainSnapped = true;
      }
      value = unitValue(value);
      previousGain = value;
      if (editor) editor->gainChanged(nullptr, band, value);
    }
  }
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CPlot::onMouseUp(const CPoint&, CButtonState) {
  if (saved) saved = false;
  if (mouseMode != kPlotMouseLocating) {
    // A locate the right button or Control still holds ends at the next
    // look at the buttons.
    if (editor) editor->locateFreq(-1);
    mouseMode = kPlotMouseNormal;
  }
  hunting = false;
  harmonicIndex = -1;
  closeGestures();
  driveDrag = false;
  dragging = false;
  if (CFrame* frame = getFrame()) frame->setFocusView(nullptr);
  setDirty(true);
  invalid();
  return kMouseEventHandled;
}

void CPlot::currMouseButtons(CButtonState buttons) {
  const int previous = mouseMode;
  const bool wasHunting = hunting;
  if (previous == kPlotMouseLocating && (buttons & kShift) && !hunting) beginHarmonicHunt();
  if (!(buttons & kShift) && hunting && activeBand != -1) hunting = false;
  if (buttons & kAlt) {
    mouseMode = kPlotMouseVertical;
  } else if (buttons & (kRButton | kControl)) {
    mouseMode = kPlotMouseLocating;
    if (editor && validBand(activeBand)) editor->locateFreq(static_cast<int>(activeBand));
  } else {
    mouseMode = kPlotMouseNormal;
  }
  if (previous == kPlotMouseLocating && mouseMode != kPlotMouseLocating && editor)
    editor->locateFreq(-1);
  // Called every idle step while a band has the focus: redraw on a change.
  if (mouseMode != previous || hunting != wasHunting) invalid();
}

void CPlot::beginHarmonicHunt() {
  if (!validBand(activeBand)) return;
  hunting = true;
  harmonicIndex = 1;
  const float v = freqValue[index(activeBand)];
  const auto f = static_cast<float>(20.0 * std::pow(10.0, 3.0 * static_cast<double>(v)));
  const CRect& area = geometry.area();
  const auto width = static_cast<float>(area.right - area.left);
  for (int k = 0; k < kHarmonicMarks; ++k) {
    const auto i = static_cast<size_t>(k);
    // f/2, f, 2f .. 10f; those above 20 kHz lie beyond the axis (value > 1).
    const float fk = k == 0 ? f / 2.0f : static_cast<float>(k) * f;
    markValue[i] = k == 1 ? v : std::log10(fk / 20.0f) / 3.0f;
    markX[i] = static_cast<int>(markValue[i] * width);
  }
}

bool CPlot::onWheel(const CPoint& where, float distance, CButtonState buttons) {
  if (infoPage || !std::isfinite(distance)) return false;
  const float increment = getWheelInc();
  if (mouseMode == kPlotMouseLocating && !(buttons & kButtonMask)) {
    huntingQ = unitValue(huntingQ + distance * increment * 2.5f);
    if (editor) editor->huntingQChanged(huntingQ);
    invalid();
    return true;
  }
  if (prefsPage) return prefsWheel(where, distance);
  const float step = distance * increment / ((buttons & kShift) ? 10.0f : 1.0f);
  if (validBand(activeBand)) {
    const long band = activeBand;
    const float value = unitValue(qValue[index(band)] + step);
    long parameters[2];
    int count = 0;
    if (channel == kChannelLeft || channel == kChannelLink) parameters[count++] = kFltQ + band;
    if (channel == kChannelRight || channel == kChannelLink)
      parameters[count++] = kFltQ + kSecondSetOffset + band;
    CFrame* frame = getFrame();
    for (int i = 0; i < count; ++i)
      if (frame) frame->beginEdit(parameters[i]);
    if (editor) editor->qChanged(nullptr, band, value);
    invalid();
    for (int i = 0; i < count; ++i)
      if (frame) frame->endEdit(parameters[i]);
    return true;
  }
  if (buttons & kControl) {
    const float value = unitValue((analyzer.drive() + 12.0f) / 36.0f + step);
    setSPANDrive(value);
    if (editor) editor->changeSPANDrive(36.0f * value - 12.0f);
    invalid();
    return true;
  }
  // The zoom: PlotRange takes the value just set.
  const float value = unitValue(zoom + step);
  setLCDScale(value);
  setValue(value);
  if (editor) editor->jogLCDScale(this);
  invalid();
  return true;
}
