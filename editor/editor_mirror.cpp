// The engine tells the editor about parameter changes, program recalls and
// the speaker arrangement, on whatever thread made the change.  On the
// window's thread the window follows at once; elsewhere the change is only
// marked, and the next idle step shows it.  A window being opened shows
// every change made while it was being built.
#include <utility>

#include "editor/controls/band_header.h"
#include "editor/controls/band_knob.h"
#include "editor/controls/jog.h"
#include "editor/controls/on_off_button.h"
#include "editor/controls/resolution_selector.h"
#include "editor/controls/shape_switch.h"
#include "editor/controls/solo_strip.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "sdk/gui/cframe.h"

void Editor::setParameter(VstInt32 index, float value) {
  if (index < 0 || index >= kParameterCount) return;
  if (onWindowThread() && frame) {
    applyParameter(index, value);
    return;
  }
  const auto bit = static_cast<uint32_t>(index);
  pendingParameters[bit / 64].fetch_or(uint64_t{1} << (bit % 64), std::memory_order_release);
}

void Editor::presetChange() {
  if (!(onWindowThread() && frame)) {
    pendingPresetChange.store(true, std::memory_order_release);
    return;
  }
  showPlotRange();
}

void Editor::showPlotRange() {
  shownZoom = p(kPlotRange);
  if (window.plot) window.plot->setLCDScale(shownZoom);
  if (window.jog) window.jog->setValue(shownZoom);
}

void Editor::setMono(bool mono) {
  if (!(onWindowThread() && frame)) {
    pendingMono.store(mono ? 1 : 0, std::memory_order_release);
    return;
  }
  if (window.jog) window.jog->setMono(mono);
}

void Editor::applyPending() {
  for (size_t word = 0; word < pendingParameters.size(); ++word) {
    uint64_t bits = pendingParameters[word].exchange(0, std::memory_order_acquire);
    while (bits) {
      const int bit = __builtin_ctzll(bits);
      bits &= bits - 1;
      const auto index = static_cast<int32_t>(word * 64 + static_cast<size_t>(bit));
      applyParameter(index, p(index));
    }
  }
  if (const int mono = pendingMono.exchange(-1, std::memory_order_acquire); mono >= 0)
    setMono(mono != 0);
  if (pendingPresetChange.exchange(false, std::memory_order_acquire)) presetChange();
}

namespace {

bool isOn(float value) { return paramContToLong(value, 2) == 1; }

// The analyzer settings the plot takes as one of 16 steps.
constexpr std::pair<int32_t, void (CPlot::*)(long)> kAnalyzerSteps[] = {
    {kSPANColor, &CPlot::setSPANColor}, {kSPANSpeed, &CPlot::setSPANSpeed},
    {kSPANMode, &CPlot::setSPANMode},   {kSPANHold, &CPlot::setSPANHold},
    {kSPANResp, &CPlot::setSPANWeight}, {kSPANWidth, &CPlot::setSPANWidth},
    {kSPANFilter, &CPlot::setSPANOrder}};

}  // namespace

void Editor::applyParameter(int32_t index, float v) {
  if (isBandIndex(index)) {
    showBandParameter(index, v);
    return;
  }
  EditorControls& c = window;
  CPlot* plot = c.plot;
  for (const auto& [setting, show] : kAnalyzerSteps)
    if (index == setting) {
      if (plot) (plot->*show)(paramContToLong(v, 16));
      return;
    }
  auto redrawPlot = [plot] {
    if (plot) plot->setDirty(true);
  };
  switch (index) {
    case kPower:
      if (c.powerButton) c.powerButton->setValue(v);
      if (plot) plot->setPower(isOn(v));
      break;
    case kQUIL:
    case kLinPhase:
    case kResolution: {
      // Without a linear-phase path LinPhase acts on nothing: the window
      // ignores it.
      if (index == kLinPhase && !plugin()->editionInfo().linearPhase) break;
      // The path changes what the curves show.
      redrawPlot();
      CControl* control = index == kQUIL       ? static_cast<CControl*>(c.quilButton)
                          : index == kLinPhase ? static_cast<CControl*>(c.linPhaseButton)
                                               : static_cast<CControl*>(c.resolution);
      if (control) control->setValue(v);
      break;
    }
    case kLRMS:
      if (c.jog) c.jog->setMatrix(isOn(v));
      redrawPlot();
      if (c.header) c.header->setMS(paramContToLong(v, 2));
      break;
    case kOutput:
      if (c.outputKnob) c.outputKnob->setValue(v);
      if (c.header) c.header->setOut(v);
      break;
    case kPlotRange:
      // With AutoZoom on the idle glide brings the zoom in.
      if (paramContToLong(p(kAutoZoom), 2) != 0) break;
      if (c.jog) c.jog->setValue(v);
      if (plot) plot->setLCDScale(v);
      // A glide started later starts from what the window shows.
      shownZoom = v;
      break;
    case kChannel:
      channelUpdateControl(paramContToLong(v, 3) + 1);
      break;
    case kSPAN:
      if (c.jog) c.jog->setSPAN(isOn(v));
      if (plot) plot->setSPAN(isOn(v));
      break;
    case kSolo:
      if (c.soloist) c.soloist->setValue(v);
      if (plot) plot->setSolo(paramContToLong(v, 256));
      break;
    case kAutoZoom: {
      const int32_t autoZoom = paramContToLong(v, 2);
      if (autoZoom != 0) {
        plugin()->calcAutoZoom();
        zoomGlideClock = 0;
      } else {
        // A glide cut short leaves no zoom between two: PlotRange's shows.
        showPlotRange();
      }
      if (plot) plot->setAutoZoom(autoZoom);
      break;
    }
    case kSPANDrive:
      if (plot) plot->setSPANDrive(v);
      break;
    case kListen:
      if (c.jog) c.jog->setListen(paramContToLong(v, 3));
      break;
    default:
      // SPANType and the placeholders show nothing.
      break;
  }
}

void Editor::showBandParameter(int32_t index, float v) {
  const BandAddress a = bandAddress(index);
  const long ch = channelView();
  if (a.field == BandField::kType) {
    // In LINK both sets' shapes reach the one row of controls.
    if (a.set == 0 ? ch != kChannelRight : ch != kChannelLeft) showBandType(a.band, v);
    return;
  }
  CPlot* plot = window.plot;
  if (!plot) return;
  if (a.set == (ch == kChannelRight ? 1 : 0)) {
    showOnPlot(a.field, a.band, v);
    if (CMyEditKnob* knob = knobFor(a.field, a.band)) knob->setValue(v);
  }
  // The other set's curve is drawn too.
  plot->setDirty(true);
}

void Editor::showBandType(int band, float v) {
  const auto b = static_cast<size_t>(band);
  const int32_t shape = paramContToLong(v, kBandTypeSteps);
  if (CMySwitch* typeSwitch = window.typeSwitches[b]) typeSwitch->setValue(v);
  for (CMyEditKnob* knob : {window.freqKnobs[b], window.gainKnobs[b], window.qKnobs[b]})
    if (knob) knob->setFLTType(shape);
  if (CPlot* plot = window.plot) {
    plot->setFLTType(band, shape);
    plot->setBandOn(band, shape <= kHiCut24);
    plot->setDirty(true);
  }
}

void Editor::channelUpdateControl(long ch) {
  EditorControls& c = window;
  if (c.jog) c.jog->setChannel(ch);
  if (c.header) c.header->setChannel(ch);
  if (c.plot) c.plot->setChannel(ch);
  const int set = ch == kChannelRight ? 1 : 0;
  for (int b = 0; b < kEditorBands; ++b) {
    if (CMySwitch* typeSwitch = c.typeSwitches[static_cast<size_t>(b)]) typeSwitch->setChannel(ch);
    showBandType(b, p(bandIndex(BandField::kType, set, b)));
    for (BandField field : {BandField::kFreq, BandField::kGain, BandField::kQ}) {
      const float v = p(bandIndex(field, set, b));
      if (CMyEditKnob* knob = knobFor(field, b)) {
        knob->setChannel(ch);
        knob->setValue(v);
      }
      showOnPlot(field, b, v);
    }
  }
}

void Editor::displayBlockSizeInfo(long first, long second) {
  if (onWindowThread() && window.plot) window.plot->displayBlockSizeInf(first, second);
}

void Editor::dimLCD(bool /*dim*/) {}
