// What the editor does for its controls' callbacks: which parameter each
// writes and how, and which engine operation it calls directly.
#include <algorithm>
#include <array>
#include <numeric>

#include "editor/controls/band_header.h"
#include "editor/controls/jog.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"

namespace {

// The centre of step i of n, with i kept to the steps there are.
float stepValue(long i, int32_t n) {
  return paramLongToCont(static_cast<int32_t>(std::clamp<long>(i, 0, n - 1)), n);
}

}  // namespace

void Editor::writeGesture(int32_t index, float value) {
  AEffGUIEditor::beginEdit(index);
  if (effect) effect->setParameterAutomated(index, value);
  AEffGUIEditor::endEdit(index);
}

void Editor::writeAutomated(int32_t index, float value) {
  if (effect) effect->setParameterAutomated(index, value);
}

void Editor::writePlain(int32_t index, float value) {
  if (effect) effect->setParameter(index, value);
}

void Editor::beginEdit(long index) {
  long target = index;
  if (index >= 0 && index < kParameterCount) {
    const auto i = static_cast<int32_t>(index);
    if (isBandIndex(i) && bandAddress(i).set == 0 && channelView() == kChannelRight)
      target = index + kSecondSetOffset;
    gestureTarget[static_cast<size_t>(index)] = static_cast<int16_t>(target + 1);
  }
  AEffGUIEditor::beginEdit(target);
}

void Editor::endEdit(long index) {
  long target = index;
  if (index >= 0 && index < kParameterCount) {
    // The gesture ends on the parameter it began on, whatever the view now.
    int16_t& begun = gestureTarget[static_cast<size_t>(index)];
    if (begun != 0) target = begun - 1;
    begun = 0;
  }
  AEffGUIEditor::endEdit(target);
}

void Editor::jogLCDScale(CControl* control) {
  if (!control) return;
  const float v = control->getValue();
  writeGesture(kPlotRange, v);
  if (control == window.jog) {
    if (window.plot) {
      window.plot->setLCDScale(v);
      window.plot->invalid();
    }
  } else if (control == window.plot) {
    if (window.jog) {
      window.jog->setValue(v);
      window.jog->invalid();
    }
  }
  shownZoom = v;
}

void Editor::channelChanged(long ch) {
  if (ch < kChannelLeft || ch > kChannelLink) return;
  if (ch == kChannelLink) {
    // The sets become equal, copied from the one shown until now.  The
    // copy changes the other set's values inside the plug-in, so the host
    // hears of each that changed, as of any edit the user makes: else its
    // saved values and automation lanes keep the old set.
    std::array<int32_t, kPlotRange - kFltType> bandParams{};
    std::iota(bandParams.begin(), bandParams.end(), int32_t{kFltType});
    announceChanges(bandParams, [this] { plugin()->setLink(); });
    // A band off in both sets leaves the solo.
    writeSolo(paramContToLong(p(kSolo), 256) & activeBands());
  }
  writeGesture(kChannel, paramLongToCont(static_cast<int32_t>(ch - 1), 3));
}

void Editor::toggleMS() {
  const int32_t matrix = paramContToLong(p(kLRMS), 2);
  writeGesture(kLRMS, paramLongToCont(1 - matrix, 2));
}

void Editor::toggleSPAN() {
  const bool on = paramContToLong(p(kSPAN), 2) == 0;
  // Switching the analyzer on brings it forward as hovering would.
  if (on) analyzerHover = true;
  writeGesture(kSPAN, paramLongToCont(on ? 1 : 0, 2));
}

void Editor::changeSPANColor(int index) { writeGesture(kSPANColor, stepValue(index, 16)); }
void Editor::changeSPANSpeed(int index) { writeGesture(kSPANSpeed, stepValue(index, 16)); }
void Editor::changeSPANMode(int index) { writeGesture(kSPANMode, stepValue(index, 16)); }
void Editor::changeSPANHold(int index) { writeGesture(kSPANHold, stepValue(index, 16)); }
void Editor::changeSPANWeight(int index) { writeGesture(kSPANResp, stepValue(index, 16)); }

void Editor::changeSPANDrive(float dB) {
  writeGesture(kSPANDrive, std::clamp((dB + 12.0f) / 36.0f, 0.0f, 1.0f));
  if (window.header) window.header->setSPANDrive(dB);
}

void Editor::changeSPANBarWidth(int index) { writeGesture(kSPANWidth, stepValue(index, 16)); }
void Editor::changeSPANOrder(int index) { writeGesture(kSPANFilter, stepValue(index, 16)); }

void Editor::toggleInfo() {
  if (window.plot) window.plot->toggleInfo();
}

void Editor::goToPrefs() {
  if (window.plot) window.plot->goToPrefs();
}

void Editor::soloBands(int mask) {
  writeGesture(kSolo, paramLongToCont(mask & activeBands(), 256));
}

void Editor::locateFreq(int band) { plugin()->locateFreq(band); }

void Editor::mouseOverSPAN(bool over) { analyzerHover = over; }

void Editor::toggleAutoZoom(bool on) { writeGesture(kAutoZoom, paramLongToCont(on ? 1 : 0, 2)); }

void Editor::storeDefaults() { plugin()->storeDefaults(); }

void Editor::huntingGainChanged(float value) { plugin()->setHuntingGain(value); }

void Editor::huntingQChanged(float value) { plugin()->setHuntingQ(value); }

void Editor::channelListen(long mode) { writeGesture(kListen, stepValue(mode, 3)); }

void Editor::getMeters(float* first, float* second) {
  if (effect && first && second) plugin()->getMeters(first, second);
}

void Editor::resetMeters() {
  if (effect) plugin()->resetMeters();
  if (window.plot) window.plot->resetSPAN();
}

void Editor::getSPAN(float* levels) {
  if (effect && levels) plugin()->getSPAN(levels);
}
