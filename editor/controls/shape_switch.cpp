/*
 * Shows a band's shape as one frame of an image strip and changes it three ways: a press on the
 * left strip toggles bypass, a press elsewhere opens a popup list of the seven shapes, and the
 * wheel steps through shapes. Steps run 0..13, and a shape's bypassed form lies kFirstBypass steps
 * above its active form. openList records the step and makes the switch the frame's modal view, so
 * the next press comes back through onMouseDown to closeList. Every change goes out through
 * report, which wraps the listener call in edits on the sets the channel view writes.
 */
#include "editor/controls/shape_switch.h"

#include <algorithm>
#include <cstring>

#include "editor/controls/band_texts.h"
#include "editor/controls/solid_rect.h"
#include "editor/extended_listener.h"
#include "editor/my_frame.h"
#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cdrawcontext.h"

namespace {
constexpr CCoord kImageWidth = 22;
// A press left of this (from the switch's left edge) toggles the bypass.
constexpr CCoord kBypassStrip = 13;
constexpr CColor kListColor{34, 33, 33, 255};
// This is the distance between a shape's active step and its bypassed step.
constexpr int kBypassShift = static_cast<int>(kFirstBypass);
}  // namespace

CMySwitch::CMySwitch(const CRect& size, CExtendedListener* listener, long tag, long firstSize,
                     long frameHeight, CBitmap* image, const CPoint& offset)
    : CControl(size, listener, tag, image),
      editor(listener),
      imageOffset(offset),
      firstSize(firstSize),
      frameHeight(frameHeight) {}

bool CMySwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMySwitch") == 0) || CControl::isTypeOf(name);
}

int CMySwitch::getStep() const { return paramContToLong(getValue(), kBandTypeSteps); }

std::array<CRect, CMySwitch::kShapes> CMySwitch::listRows() const {
  const auto h = static_cast<CCoord>(frameHeight);
  const CCoord left = size.left + imageOffset.x;
  // Shifting up by the opening shape's row puts that row at the image's position. With 16-pixel
  // frames and shape 3 open, row 0 starts 48 pixels above the image. openingStep is used instead
  // of the current value so that the list stays put while it is open.
  const CCoord top = size.top + imageOffset.y - h * activeShape(openingStep);
  std::array<CRect, kShapes> rows;
  for (int k = 0; k < kShapes; ++k)
    rows[static_cast<size_t>(k)] = CRect(left, top + h * k, left + kImageWidth, top + h * (k + 1));
  return rows;
}

CRect CMySwitch::listBox() const {
  const std::array<CRect, kShapes> rows = listRows();
  // The box leaves one pixel of margin on the left and below, and two above and on the right.
  return CRect(rows.front().left - 1, rows.front().top - 2, rows.back().right + 2,
               rows.back().bottom + 1);
}

void CMySwitch::draw(CDrawContext* context) {
  if (pBackground) {
    if (listOpen) {
      drawList(context);
    } else {
      const CPoint at(size.left + imageOffset.x, size.top + imageOffset.y);
      // When the list is closed, only the value's own frame is drawn, and bypassed steps pick
      // frames from the second half of the strip.
      context->drawBitmap(pBackground, CRect(at, CPoint(kImageWidth, static_cast<CCoord>(frameHeight))),
                          CPoint(0, static_cast<CCoord>(getStep() * frameHeight)));
    }
  }
  setDirty(false);
}

void CMySwitch::drawList(CDrawContext* context) {
  drawSolidRect(context, listBox(), kListColor);
  // A bypassed band's list shows the bypassed frames.
  const CCoord strip = shapeIsBypassed(getStep()) ? static_cast<CCoord>(frameHeight * kShapes) : 0;
  const std::array<CRect, kShapes> rows = listRows();
  for (int k = 0; k < kShapes; ++k) {
    CRect cell = rows[static_cast<size_t>(k)];
    cell.inset(1, 1);
    // The source point moves one pixel right and down to match the cell, which is inset by one
    // pixel on each side.
    context->drawBitmap(pBackground, cell, CPoint(1, strip + static_cast<CCoord>(frameHeight * k) + 1));
  }
}

CMouseEventResult CMySwitch::onMouseDown(const CPoint& where, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  if (listOpen) {
    // While the list is open, any press closes it, including one on the bypass strip.
    closeList(where);
  } else if (where.x < size.left + kBypassStrip) {
    const int step = getStep();
    // This keeps the shape and moves it between its active and bypassed step.
    setValue(paramLongToCont(shapeIsBypassed(step) ? step - kBypassShift : step + kBypassShift,
                             kBandTypeSteps));
    setDirty(true);
    report();
  } else {
    openList();
  }
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CMySwitch::openList() {
  listOpen = true;
  // The recorded step lets listRows keep the list fixed even after a pick changes the value.
  openingStep = getStep();
  auto* frame = dynamic_cast<MyFrame*>(getFrame());
  if (!frame) return;
  frame->makeModal(this);
  // The whole frame is invalidated because the list box reaches beyond the switch's own rectangle.
  frame->invalid();
}

void CMySwitch::closeList(const CPoint& where) {
  listOpen = false;
  setDirty(true);
  // A press on the line between two rows picks the lower one.
  const std::array<CRect, kShapes> rows = listRows();
  int picked = -1;
  for (int k = 0; k < kShapes; ++k)
    if (rows[static_cast<size_t>(k)].pointInsideInclusive(where)) picked = k;
  if (picked >= 0) {
    // A bypassed band keeps its bypass until the editor switches it on.
    setValue(paramLongToCont(shapeIsBypassed(getStep()) ? picked + kBypassShift : picked,
                             kBandTypeSteps));
    report();
  }
  if (auto* frame = dynamic_cast<MyFrame*>(getFrame())) frame->closeModal();
  // A pick switches the band on; a press outside the list leaves it be.
  if (picked >= 0 && editor) editor->forceBandOn(tag - kFltType);
}

void CMySwitch::report() {
  CControlListener* listener = getListener();
  if (!listener) return;
  CFrame* frame = getFrame();
  // The editor writes the first set unless in RIGHT and the second unless
  // in LEFT: the host sees a gesture on each index written, as the knobs
  // open them.
  const bool first = channel != kChannelRight;
  // With the default channel 3, LINK, gestures open on both tag and tag + kSecondSetOffset.
  const bool second = channel != kChannelLeft;
  if (frame && first) frame->beginEdit(tag);
  if (frame && second) frame->beginEdit(tag + kSecondSetOffset);
  // The listener call sits between the begins and the ends, so the host sees the change inside
  // each open gesture.
  listener->valueChanged(this);
  if (frame && first) frame->endEdit(tag);
  if (frame && second) frame->endEdit(tag + kSecondSetOffset);
}

bool CMySwitch::onWheel(const CPoint&, float distance, CButtonState) {
  if (listOpen) return false;
  const int before = getStep();
  // One wheel event can cross into the other half of the range; the clamp below pulls the step
  // back.
  setValue(getValue() + distance * wheelInc);
  bounceValue();
  // The wheel changes the shape, never whether the band is bypassed.
  const int after = getStep();
  // A bypassed band that wheels below kFirstBypass stays at kFirstBypass. An active band that
  // wheels past its last active step stays at kFirstBypass - 1.
  const int step = shapeIsBypassed(before) ? std::max(after, kBypassShift)
                                           : std::min(after, kBypassShift - 1);
  setValue(paramLongToCont(step, kBandTypeSteps));
  // Only a step that actually changed, leaving the control dirty, is reported.
  if (isDirty()) report();
  return true;
}

CMouseEventResult CMySwitch::onMouseEntered(const CPoint&, CButtonState) {
  if (!editor) return kMouseEventNotHandled;
  // Hovering focuses this band in the editor; leaving passes -1 for no band.
  editor->bandFocus(tag - kFltType, false);
  return kMouseEventHandled;
}

CMouseEventResult CMySwitch::onMouseExited(const CPoint&, CButtonState) {
  if (!editor) return kMouseEventNotHandled;
  editor->bandFocus(-1, false);
  return kMouseEventHandled;
}
