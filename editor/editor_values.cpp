// The controls that report through the kit's plain listener: the on/off
// buttons, the resolution selector, the output knob and the band header's
// output edits, the shape switches, and the reset areas beside the knob
// rows.  Each writes through the host's automation, without a gesture of
// its own (the solo mask a switch or a reset changes beside it is written
// in one); the window follows every write through the mirror.
#include <array>
#include <span>

#include "editor/controls/band_header.h"
#include "editor/controls/on_off_button.h"
#include "editor/editor.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"

namespace {

// The reset areas' tags, one per knob row.
constexpr long kResetShapes = 95;
constexpr long kResetFreqs = 96;
constexpr long kResetGains = 97;
constexpr long kResetQs = 98;

// The reset frequencies, band 1 to 8: 50, 100, 250, 500, 1000, 2000, 10000
// and 15000 Hz on the 20·10^(3v) scale.
constexpr std::array<float, kEditorBands> kResetFreqValues{
    0.132647f, 0.23299f, 0.365637f, 0.46598f, 0.566323f, 0.666667f, 0.899657f, 0.958354f};

}  // namespace

void Editor::valueChanged(CControl* control) {
  if (!control) return;
  const float v = control->getValue();
  CPresetSystemEditor::valueChanged(control);
  // The header edits the output level; its tag 0 is not Power's.
  const long tag = control == window.header ? long{kOutput} : control->getTag();
  switch (tag) {
    case kPower:
      // The plot, the meters, the solo strip and the info area carry tag 0
      // too: only the Power button edits Power.
      if (control == window.powerButton) writeAutomated(kPower, v);
      break;
    case kQUIL:
    case kLinPhase:
    case kResolution:
      writeAutomated(static_cast<int32_t>(tag), v);
      break;
    case kOutput:
      writeAutomated(kOutput, v);
      if (window.header) window.header->setOut(v);
      break;
    case kResetShapes:
    case kResetFreqs:
    case kResetGains:
    case kResetQs:
      resetBands(tag);
      break;
    default:
      if (tag >= kFltType && tag < kFltType + kEditorBands) typeSwitchChanged(tag, v);
      break;
  }
}

void Editor::typeSwitchChanged(long tag, float v) {
  const auto b = static_cast<int32_t>(tag - kFltType);
  if (CHeader* header = window.header) {
    header->setBand(b);
    header->setType(v);
  }
  const long ch = channelView();
  for (int set : viewSets(ch)) writeAutomated(bandIndex(BandField::kType, set, b), v);
  // A band switched on joins the soloed bands; one off in both sets leaves.
  int32_t mask = paramContToLong(p(kSolo), 256);
  if (mask == 0) return;
  const int32_t bit = 1 << b;
  if (paramContToLong(v, kBandTypeSteps) <= kHiCut24)
    mask |= bit;
  else if (bandShape(ch == kChannelRight ? 0 : 1, b) > kHiCut24)
    mask &= ~bit;
  writeSolo(mask);
}

void Editor::writeSolo(int32_t mask) {
  if (mask != paramContToLong(p(kSolo), 256)) writeGesture(kSolo, paramLongToCont(mask, 256));
}

void Editor::resetBands(long tag) {
  const std::span<const int> sets = viewSets(channelView());
  auto eachBandThenSet = [&](BandField field, auto write) {
    for (int b = 0; b < kEditorBands; ++b)
      for (int set : sets) write(bandIndex(field, set, b));
  };
  switch (tag) {
    case kResetShapes:
      // Clearing the solo mask first keeps a band switched on later from
      // being muted by a solo the strip no longer shows.
      writeSolo(0);
      eachBandThenSet(BandField::kType, [&](int32_t index) {
        const int32_t shape = paramContToLong(p(index), kBandTypeSteps);
        const int32_t off = shape <= kHiCut24 ? shape + kFirstBypass : shape;
        writeAutomated(index, paramLongToCont(off, kBandTypeSteps));
      });
      break;
    case kResetFreqs:
      // All of one set before the other.
      for (int set : sets)
        for (int b = 0; b < kEditorBands; ++b)
          writeAutomated(bandIndex(BandField::kFreq, set, b),
                         kResetFreqValues[static_cast<size_t>(b)]);
      break;
    case kResetGains:
      eachBandThenSet(BandField::kGain, [&](int32_t index) { writeAutomated(index, 0.5f); });
      break;
    case kResetQs:
      eachBandThenSet(BandField::kQ, [&](int32_t index) { writeAutomated(index, 0.5f); });
      break;
    default:
      break;
  }
}
