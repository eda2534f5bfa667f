// Band edits from the knobs and the plot, which the editor accepts or
// refuses by the band's shape, and the other operations on whole bands.
#include <array>

#include "editor/controls/band_header.h"
#include "editor/controls/band_knob.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"

// Frequency and Q are taken only for active shapes, those at or below kHiCut24. Gain is taken only
// for the two shelves and the peak. kType is never taken here.
bool Editor::acceptsEdit(BandField field, int64_t shape) const {
  switch (field) {
    case BandField::kFreq:
      return shape <= kHiCut24;
    case BandField::kGain:
      return shape == kLowShelf || shape == kPeaking || shape == kHighShelf;
    case BandField::kQ:
      if (shape > kHiCut24) return false;
      // The 12 dB/oct cuts have no Q unless the edition designs one.
      return editionInfo.cutsTakeQ || (shape != kLowCut12 && shape != kHiCut12);
    case BandField::kType:
      break;
  }
  return false;
}

// LEFT gives {0}, RIGHT {1}, and any other view (LINK) both. The spans point into a static array,
// so they stay valid after the call.
std::span<const int> Editor::viewSets(long ch) {
  static constexpr int kBoth[] = {0, 1};
  if (ch == kChannelLeft) return {kBoth, 1};
  if (ch == kChannelRight) return {kBoth + 1, 1};
  return kBoth;
}

int32_t Editor::bandShape(int set, int band) const {
  return paramContToLong(p(bandIndex(BandField::kType, set, band)), kBandTypeSteps);
}

// A band bypassed in both sets keeps its bit clear. For example, only band 2 active in either set
// gives 0b100 = 4.
int32_t Editor::activeBands() const {
  int32_t active = 0;
  for (int b = 0; b < kEditorBands; ++b)
    if (bandShape(0, b) <= kHiCut24 || bandShape(1, b) <= kHiCut24) active |= 1 << b;
  return active;
}

// The arrays are not bounds-checked here; callers pass a band already checked to be 0..7.
CMyEditKnob* Editor::knobFor(BandField field, int band) const {
  const auto b = static_cast<size_t>(band);
  switch (field) {
    case BandField::kFreq:
      return window.freqKnobs[b];
    case BandField::kGain:
      return window.gainKnobs[b];
    case BandField::kQ:
      return window.qKnobs[b];
    case BandField::kType:
      break;
  }
  return nullptr;
}

// Does nothing while no window is open (no plot), and nothing for kType.
void Editor::showOnPlot(BandField field, int band, float value) {
  CPlot* plot = window.plot;
  if (!plot) return;
  switch (field) {
    case BandField::kFreq:
      plot->setFreq(band, value);
      break;
    case BandField::kGain:
      plot->setGain(band, value);
      break;
    case BandField::kQ:
      plot->setQ(band, value);
      break;
    case BandField::kType:
      break;
  }
}

// Checks the edit against the shape of the band in the shown set. A refused edit puts the stored
// value back. An accepted one goes to the engine, then shows on the other knob, the plot and the
// header.
void Editor::bandEdit(BandField field, CControl* control, long band, float value) {
  if (band < 0 || band >= kEditorBands) return;
  const auto b = static_cast<int>(band);
  const int set = shownSet();
  CMyEditKnob* knob = knobFor(field, b);

  const int64_t shape = bandShape(set, b);
  // A value that is not a number is refused like an edit the shape forbids.
  if (!acceptsEdit(field, shape) || !(value >= 0.0f && value <= 1.0f)) {
    const float stored = p(bandIndex(field, set, b));
    // Only a knob that reported the edit is snapped back. The plot is always reset, since a drag
    // there may have moved its point.
    if (knob && control == knob) knob->setValue(stored);
    showOnPlot(field, b, stored);
    return;
  }

  if (field == BandField::kFreq)
    plugin()->freqChanged(band, value);
  else if (field == BandField::kGain)
    plugin()->gainChanged(band, value);
  else
    plugin()->qChanged(band, value);
  // The knob that reported the value already shows it; an edit from elsewhere, such as the plot,
  // moves the knob.
  if (knob && control != knob) {
    knob->setValue(value);
    knob->invalid();
  }
  if (CPlot* plot = window.plot) {
    showOnPlot(field, b, value);
    plot->invalid();
  }
  if (CHeader* header = window.header) {
    // The header is pointed at the edited band first, so its readout follows the last band
    // touched.
    header->setBand(band);
    if (field == BandField::kFreq)
      header->setFreq(value);
    else if (field == BandField::kGain)
      header->setGain(value);
    else
      header->setQ(value);
    header->invalid();
  }
}

void Editor::freqChanged(CControl* control, long band, float value) {
  bandEdit(BandField::kFreq, control, band, value);
}

void Editor::gainChanged(CControl* control, long band, float value) {
  bandEdit(BandField::kGain, control, band, value);
}

void Editor::qChanged(CControl* control, long band, float value) {
  bandEdit(BandField::kQ, control, band, value);
}

// Re-enables a bypassed band in every set the view shows, mapping shape s to s − kFirstBypass.
// Sets whose shape is already active are not written.
void Editor::forceBandOn(long band) {
  if (band < 0 || band >= kEditorBands) return;
  const auto b = static_cast<int>(band);
  const std::span<const int> sets = viewSets(channelView());
  std::array<int32_t, 2> types{};
  // The type parameters of the shown sets, in the same order as sets, are what announceChanges
  // reports on.
  for (size_t k = 0; k < sets.size(); ++k) types[k] = bandIndex(BandField::kType, sets[k], b);
  // In LINK the engine carries the first set's shape into the second, so
  // the host hears of every shown set whose shape changed, not only of the
  // ones written.
  announceChanges({types.data(), sets.size()}, [&] {
    for (int set : sets) {
      const int32_t shape = bandShape(set, b);
      if (shape > kHiCut24)
        writePlain(bandIndex(BandField::kType, set, b),
                   paramLongToCont(shape - kFirstBypass, kBandTypeSteps));
    }
  });
  // The header showing this band drops its "Bypass" at once.
  if (CHeader* header = window.header; header && header->getBand() == band)
    header->setType(p(bandIndex(BandField::kType, shownSet(), b)));
}

// Band -1 clears the focus. Otherwise the header loads the band's stored values from the shown
// set. bandFocusFlag records whether a drag holds the focus, which idle uses to pass the mouse
// buttons to the plot.
void Editor::bandFocus(long band, bool drag) {
  CHeader* header = window.header;
  CPlot* plot = window.plot;
  // While closed, nothing changes, not even bandFocusFlag.
  if (!header || !plot) return;
  if (band == -1) {
    bandFocusFlag = false;
    header->cursorOverBand(false);
    plot->setActiveBand(-1);
    return;
  }
  // Any other out-of-range band is ignored, and the previous focus stays.
  if (band < 0 || band >= kEditorBands) return;
  const int set = shownSet();
  const auto b = static_cast<int>(band);
  bandFocusFlag = drag;
  plot->setActiveBand(band);
  header->setType(p(bandIndex(BandField::kType, set, b)));
  header->setFreq(p(bandIndex(BandField::kFreq, set, b)));
  header->setGain(p(bandIndex(BandField::kGain, set, b)));
  header->setQ(p(bandIndex(BandField::kQ, set, b)));
  header->setBand(band);
  header->cursorOverBand(true);
}
