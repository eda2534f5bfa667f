// Band edits from the knobs and the plot, which the editor accepts or
// refuses by the band's shape, and the other operations on whole bands.
#include "editor/controls/band_header.h"
#include "editor/controls/band_knob.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"

bool Editor::acceptsEdit(Edit edit, int64_t shape) const {
  switch (edit) {
    case Edit::kFreq:
      return shape <= kHiCut24;
    case Edit::kGain:
      return shape == kLowShelf || shape == kPeaking || shape == kHighShelf;
    case Edit::kQ:
      if (shape > kHiCut24) return false;
      // The 12 dB/oct cuts have no Q unless the edition designs one.
      return editionInfo.cutsTakeQ || (shape != kLowCut12 && shape != kHiCut12);
  }
  return false;
}

void Editor::bandEdit(Edit edit, CControl* control, long band, float value) {
  if (band < 0 || band >= kEditorBands) return;
  const auto b = static_cast<size_t>(band);
  const int32_t s = shownSet();
  const int32_t base = edit == Edit::kFreq ? kFltFreq : edit == Edit::kGain ? kFltGain : kFltQ;
  CMyEditKnob* knob = edit == Edit::kFreq   ? window.freqKnobs[b]
                      : edit == Edit::kGain ? window.gainKnobs[b]
                                            : window.qKnobs[b];
  CPlot* plot = window.plot;
  auto showOnPlot = [&](float v) {
    if (!plot) return;
    if (edit == Edit::kFreq)
      plot->setFreq(band, v);
    else if (edit == Edit::kGain)
      plot->setGain(band, v);
    else
      plot->setQ(band, v);
  };

  const int64_t shape = paramContToLong(p(kFltType + s + static_cast<int32_t>(band)), 14);
  // A value that is not a number is refused like an edit the shape forbids.
  if (!acceptsEdit(edit, shape) || !(value >= 0.0f && value <= 1.0f)) {
    const float stored = p(base + s + static_cast<int32_t>(band));
    if (knob && control == knob) knob->setValue(stored);
    showOnPlot(stored);
    return;
  }

  if (edit == Edit::kFreq)
    plugin()->freqChanged(band, value);
  else if (edit == Edit::kGain)
    plugin()->gainChanged(band, value);
  else
    plugin()->qChanged(band, value);
  if (knob && control != knob) {
    knob->setValue(value);
    knob->invalid();
  }
  if (plot) {
    showOnPlot(value);
    plot->invalid();
  }
  if (CHeader* header = window.header) {
    header->setBand(band);
    if (edit == Edit::kFreq)
      header->setFreq(value);
    else if (edit == Edit::kGain)
      header->setGain(value);
    else
      header->setQ(value);
    header->invalid();
  }
}

void Editor::freqChanged(CControl* control, long band, float value) {
  bandEdit(Edit::kFreq, control, band, value);
}

void Editor::gainChanged(CControl* control, long band, float value) {
  bandEdit(Edit::kGain, control, band, value);
}

void Editor::qChanged(CControl* control, long band, float value) {
  bandEdit(Edit::kQ, control, band, value);
}

void Editor::forceBandOn(long band) {
  if (band < 0 || band >= kEditorBands) return;
  const long ch = channelView();
  auto switchOn = [&](int32_t index) {
    const int32_t shape = paramContToLong(p(index), 14);
    if (shape > kHiCut24) writeGesture(index, paramLongToCont(shape - kFirstBypass, 14));
  };
  const auto b = static_cast<int32_t>(band);
  switchOn(ch == kChannelRight ? kFltType + kSecondSetOffset + b : kFltType + b);
  if (ch == kChannelLink) switchOn(kFltType + kSecondSetOffset + b);
}

void Editor::bandFocus(long band, bool drag) {
  CHeader* header = window.header;
  CPlot* plot = window.plot;
  if (!header || !plot) return;
  if (band == -1) {
    bandFocusFlag = false;
    header->cursorOverBand(false);
    plot->setActiveBand(-1);
    return;
  }
  if (band < 0 || band >= kEditorBands) return;
  const int32_t s = shownSet();
  const auto b = static_cast<int32_t>(band);
  bandFocusFlag = drag;
  plot->setActiveBand(band);
  header->setType(p(kFltType + s + b));
  header->setFreq(p(kFltFreq + s + b));
  header->setGain(p(kFltGain + s + b));
  header->setQ(p(kFltQ + s + b));
  header->setBand(band);
  header->cursorOverBand(true);
}
