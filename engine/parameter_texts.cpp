/*
 * Turns a parameter index into what the host shows and is told: name, unit label, step count, step
 * text and VST properties. It also maps normalized values to band frequency, Q and output gain.
 * Band indices 6..69 are decoded with bandAddress, the other discrete parameters share StepTexts
 * tables picked by discrete, and integerMaximum separately gives the largest step reported in the
 * properties. Unknown indices end up as "dummy", an empty label, zero steps or nullptr.
 */
#include "engine/parameter_texts.h"

#include <cmath>
#include <cstring>

#include "engine/parameter_index.h"

namespace {

// `steps` is the count reported to the host. Only the first `count` texts are filled, and stepText
// answers `beyond` for any step outside them; for example, tSpanColor step 7 gives "undef".
struct StepTexts {
  int32_t steps;
  int32_t count;  // texts listed, from step 0
  const char* texts[6];
  const char* beyond;  // text for a step past the list, or nullptr for none
};

// Indexed by type step: the seven shapes come first, then steps 7..13 all read "BYPASS" as their
// switched-off forms.
const char* const kBandTypeTexts[kBandTypeSteps] = {
    "LOWCUT 12dB/oct", "LOWCUT 24dB/oct", "LOWSHELF", "PEAKING", "HIGHSHELF", "HICUT 12dB/oct",
    "HICUT 24dB/oct",  "BYPASS",          "BYPASS",   "BYPASS",  "BYPASS",    "BYPASS",
    "BYPASS",          "BYPASS"};

// Step counts and texts of the discrete parameters outside the bands.
const StepTexts* discrete(int32_t index) {
  static const StepTexts tOffOn{2, 2, {"OFF", "ON"}, nullptr};
  static const StepTexts tLrMs{2, 2, {"LR", "MS"}, nullptr};
  static const StepTexts tResolution{3, 3, {"LOW", "MED", "HIGH"}, nullptr};
  static const StepTexts tChannel{3, 3, {"LEFT", "RIGHT", "LINK"}, "unknown"};
  // With no texts and no beyond, stepText answers nullptr for every step, though a step count is
  // still reported.
  static const StepTexts tSpan{2, 0, {}, nullptr};
  static const StepTexts tSpanType{16, 1, {"1/3 OCT"}, "n/a"};
  static const StepTexts tSpanColor{16, 4, {"GREY", "CYAN", "BROWN", "RAINBOW"}, "undef"};
  static const StepTexts tSpanSpeed{
      16, 5, {"FAST", "MEDIUM", "SLOW", "MED/FAST", "SLOW/MED"}, "undef"};
  static const StepTexts tSpanMode{16, 2, {"PEAK", "AVERAGE"}, "undef"};
  static const StepTexts tSpanHold{
      16, 6, {"OFF", "500ms", "1000ms", "2000ms", "5000ms", "INFINITE"}, "undef"};
  static const StepTexts tSpanResp{16, 3, {"FLAT", "A-WGHTD", "C-WGHTD"}, "undef"};
  static const StepTexts tSolo{256, 0, {}, nullptr};
  static const StepTexts tSpanWidth{16, 3, {"WIDE", "MEDIUM", "NARROW"}, "undef"};
  static const StepTexts tSpanFilter{16, 2, {"RESP", "SELECT"}, "undef"};
  static const StepTexts tListen{3, 3, {"OFF", "L(M)", "R(S)"}, "undef"};
  switch (index) {
    case kPower:
    case kQUIL:
    case kLinPhase:
    case kAutoZoom:
      return &tOffOn;
    case kLRMS:
      return &tLrMs;
    case kResolution:
      return &tResolution;
    case kChannel:
      return &tChannel;
    case kSPAN:
      return &tSpan;
    case kSPANType:
      return &tSpanType;
    case kSPANColor:
      return &tSpanColor;
    case kSPANSpeed:
      return &tSpanSpeed;
    case kSPANMode:
      return &tSpanMode;
    case kSPANHold:
      return &tSpanHold;
    case kSPANResp:
      return &tSpanResp;
    case kSolo:
      return &tSolo;
    case kSPANWidth:
      return &tSpanWidth;
    case kSPANFilter:
      return &tSpanFilter;
    case kListen:
      return &tListen;
    // kOutput, kPlotRange, kSPANDrive and the dummies land here, so parameterStepCount gives 0 and
    // stepText gives nullptr.
    default:
      return nullptr;
  }
}

const char* const kFixedNames[] = {"Power", "QUIL", "LR<>MS", "LinPhase", "Resolution", "Output"};
const char* const kTailNames[] = {"PlotRange", "Channel",   "SPAN",       "SPANType",
                                  "SPANColor", "SPANSpeed", "SPANMode",   "SPANHold",
                                  "SPANResp",  "Solo",      "AutoZoom",   "SPANDrive",
                                  "SPANWidth", "SPANFilter", "Listen"};
// Indexed [field][set]. For example, index 31 has rel 25, field 25/16 = 1 (Freq), set 9/8 = 1 and
// band 1, giving "FLT2 Freq R".
const char* const kBandNameFormats[4][2] = {{"Type", "TypeR"},
                                             {"Freq", "Freq R"},
                                             {"Q", "Q R"},
                                             {"Gain", "Gain R"}};

// Largest step of the switches and choices, which the host is told of.
int32_t integerMaximum(int32_t index) {
  switch (index) {
    case kPower:
    case kQUIL:
    case kLRMS:
    case kLinPhase:
    case kAutoZoom:
      return 1;
    case kResolution:
    case kChannel:
      return 2;
    case kSPAN:
    case kSPANColor:
    case kSPANSpeed:
    case kSPANMode:
    case kSPANHold:
    case kSPANWidth:
    case kSPANFilter:
      return 15;
    default:
      // Band type indices report 13, the last of 14 steps. A result of -1 means the properties
      // carry no integer range.
      return isBandIndex(index) && bandAddress(index).field == BandField::kType ? 13 : -1;
  }
}

}  // namespace

std::string parameterName(int32_t index) {
  if (index >= 0 && index <= kOutput) return kFixedNames[index];
  if (isBandIndex(index)) {
    BandAddress a = bandAddress(index);
    return "FLT" + std::to_string(a.band + 1) + " " +
           kBandNameFormats[static_cast<int>(a.field)][a.set];
  }
  // kTailNames starts at kPlotRange, and its 15 entries cover 70..84.
  if (index >= kPlotRange && index <= kListen) return kTailNames[index - kPlotRange];
  // Negative indices, 85..93 and anything beyond all read "dummy".
  return "dummy";
}

const char* parameterLabel(int32_t index) {
  if (index == kOutput || index == kPlotRange) return "dB";
  if (isBandIndex(index)) {
    BandField field = bandAddress(index).field;
    if (field == BandField::kGain) return "dB";
    if (field == BandField::kFreq) return "Hz";
  }
  return "";
}

int32_t parameterStepCount(int32_t index) {
  if (isBandIndex(index)) {
    return bandAddress(index).field == BandField::kType ? kBandTypeSteps : 0;
  }
  const StepTexts* texts = discrete(index);
  return texts ? texts->steps : 0;
}

const char* stepText(int32_t index, int64_t step) {
  if (isBandIndex(index)) {
    if (bandAddress(index).field != BandField::kType || step < 0 || step >= kBandTypeSteps)
      return nullptr;
    return kBandTypeTexts[step];
  }
  const StepTexts* texts = discrete(index);
  if (!texts) return nullptr;
  // A negative step also falls through to `beyond`.
  if (step >= 0 && step < texts->count) return texts->texts[step];
  return texts->beyond;
}

// True for Power and for 5..69, which covers Output and every band quantity.
bool isAutomatable(int32_t index) { return index == kPower || (index >= kOutput && index < kPlotRange); }

void fillParameterProperties(int32_t index, VstParameterProperties* p) {
  // Zeroed first so that every field and flag not set below stays 0.
  std::memset(p, 0, sizeof *p);
  int32_t max = integerMaximum(index);
  if (max >= 0) {
    // A choice steps by one choice in float steps, not as an integer: hosts
    // that store values by these properties keep an integer parameter as a
    // whole number of its range (0 to 1 here), which would save and restore
    // every switch and choice as its first state.
    const float choice = 1.0f / static_cast<float>(max + 1);
    p->flags = kVstParameterUsesFloatStep;
    p->stepFloat = choice;
    p->smallStepFloat = choice;
    p->largeStepFloat = choice;
    p->minInteger = 0;
    p->maxInteger = max;
    p->stepInteger = 1;
    p->largeStepInteger = 1;
  } else if (index == kOutput) {
    p->flags = kVstParameterUsesFloatStep;
    // Output spans 24 dB (see outputGain), so this step is 1 dB and the small step is 0.1 dB.
    p->stepFloat = 1.0f / 24.0f;
    p->smallStepFloat = 1.0f / 240.0f;
  } else {
    p->flags = kVstParameterUsesFloatStep;
    p->stepFloat = 0.01f;
    p->smallStepFloat = 0.0001f;
  }
}

// 0 gives 20 Hz, 1 gives 20000 Hz, and 0.5 gives about 632 Hz.
double bandFrequencyHz(float value) { return 20.0 * std::pow(10.0, 3.0 * static_cast<double>(value)); }

double bandQFactor(double value, int64_t typeStep) {
  // Peaking and its bypassed form 10 range over 0.05..20 with 1 at the midpoint. Other types range
  // over about 0.354..1.414 with 0.707 at 0.5.
  if (typeStep == kPeaking || typeStep == kPeaking + kFirstBypass)
    return std::pow(20.0, 2.0 * value - 1.0);
  return std::pow(2.0, 2.0 * value - 1.5);
}

double outputGain(float value) {
  // 0 gives −12 dB (×0.251), 0.5 gives unity, and 1 gives +12 dB (×3.98).
  return std::pow(10.0, (static_cast<double>(value) - 0.5) * 24.0 / 20.0);
}
