// The 94 parameters: setParameter turns a normalized value into engine state;
// the host's name, label, display, property and automation queries.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/number_text.h"
#include "platform/param_steps.h"
#include "engine/parameter_texts.h"
#include "engine/plugin.h"
#include "presets/preset_system_editor.h"

void Plugin::setParameter(VstInt32 index, float value) { applyValue(index, value, false); }

// Whether a value is the program's own is told by the caller, not by the
// preset-loading flag: a host thread's write that lands while a program is
// being applied is a write like any other, kept in the program and carried
// across under LINK.
void Plugin::applyValue(VstInt32 index, float value, bool programValue) {
  if (std::isnan(value)) return;  // no defined meaning: ignored
  const float v = std::clamp(value, 0.0f, 1.0f);
  const int32_t steps = parameterStepCount(index);
  const int64_t step = steps ? paramContToLong(v, steps) : 0;
  // Any other write goes into the program before the engine: a recall
  // that pushes this index meanwhile then either sees it in the program
  // or writes the engine before it (applyProgram).
  if (!programValue) {
    CPresetSystemEffect::setParameter(index, v);
    orderProgramAndEngine();
  }

  ParamState* state = params.state;
  switch (index) {
    case kPower:
    case kLRMS:
    case kListen:
      state[index].set(v, step);
      if (index == kLRMS) params.setAnalyzerWeights(params.channel.load());
      break;
    case kQUIL:
    case kLinPhase:
    case kResolution: {
      const DesignWorker::Change change(designs);
      const int64_t previous = state[index].s();
      state[index].set(v, step);
      applyPathChange(index, previous);
      break;
    }
    case kOutput:
      state[index].set(v, 0);
      storeRelaxed(params.targetGain, outputGain(v));
      break;
    case kPlotRange:
      state[index].set(v, 0);
      break;
    case kChannel: {
      // Into or out of LINK: a pass, which designs anew the bands whose two
      // sets differ (designPass) and hands the designs over.
      const DesignWorker::Change change(designs);
      const bool wasLinked = params.channel.load() == kChannelLink;
      state[index].set(v, step);
      params.channel = step + 1;
      params.locateChannel = static_cast<int32_t>(step + 1);
      params.setAnalyzerWeights(step + 1);
      if (wasLinked != (step + 1 == kChannelLink)) designs.request(kDesignPublish);
      break;
    }
    case kSPAN:
    case kSPANType:
    case kSPANColor:
    case kSPANHold:
    case kAutoZoom:
    case kSPANWidth:
    case kSPANSpeed:
    case kSPANMode:
    case kSPANResp:
    case kSPANFilter:
    case kSPANDrive:
      state[index].set(v, step);
      // A program's own value is in that program already: a host write
      // that lands in it meanwhile is what the recall checks for.
      writeToAllPrograms(index, v, programValue ? getPresetNo() : -1);
      applyAnalyzerSetting(index, step);
      // AutoZoom on: the zoom of the current curves, published.
      if (index == kAutoZoom && step != 0) designs.request(kDesignZoom);
      break;
    case kSolo:
      state[index].set(v, step);
      params.soloMask = static_cast<int32_t>(step);
      designs.request(kDesignAllBands);
      break;
    default:
      if (isBandIndex(index)) setBandValue(index, v, programValue);
      break;
  }

  if (CPresetSystemEditor* e = presetEditor()) e->setParameter(index, v);
}

// What a change of QUIL, LinPhase or Resolution sets off is the path's to
// say: new transform sizes, a redesign of every band, or nothing.
void Plugin::applyPathChange(VstInt32 index, int64_t previousStep) {
  switch (parts->processing().pathSettingChanged(index, previousStep, params.blockSize.load())) {
    case PathChange::kResize:
      flushAudio();
      designs.request(kDesignAllBands);
      break;
    case PathChange::kRedesign:
      designs.request(kDesignAllBands);
      break;
    case PathChange::kNone:
      break;
  }
}

void Plugin::setBandValue(VstInt32 index, float v, bool programValue) {
  const BandAddress a = bandAddress(index);
  const int64_t typeStep = a.field == BandField::kType ? paramContToLong(v, kBandTypeSteps) : 0;
  double design = static_cast<double>(typeStep);
  if (a.field == BandField::kFreq) design = bandFrequencyHz(v);
  if (a.field == BandField::kQ) design = static_cast<double>(v);
  if (a.field == BandField::kGain)
    design = (static_cast<double>(v) - 0.5) * parts->designer().gainScaleDb();
  const DesignWorker::Change change(designs);
  // Read inside the change: a view that leaves LINK meanwhile either is
  // seen here or designs this value with the other bands.
  const bool linked = params.channel.load() == kChannelLink && !programValue;
  const bool carried = a.set == 0 && linked;
  if (carried) {
    // Into the program before the engine, as the written index.
    CPresetSystemEffect::setParameter(index + kSecondSetOffset, v);
    orderProgramAndEngine();
  }
  params.state[index].set(v, typeStep);
  params.bands.storeField(a.field, a.set, a.band, design);
  if (carried) {
    params.state[index + kSecondSetOffset].set(v, typeStep);
    params.bands.storeField(a.field, 1, a.band, design);
  }
  // While linked the second set sounds the first: its own value alone is
  // kept for when the view leaves LINK and changes no sound.
  if (a.set == 0 || !linked) designs.request(designBand(a.band));
}

void Plugin::writeToAllPrograms(VstInt32 index, float value, int64_t except) {
  PresetRecord* store = presets();
  if (!store) return;
  for (int p = 0; p < kNumPrograms; ++p)
    if (p != except)
      std::atomic_ref<float>(store[p].values[index]).store(value, std::memory_order_relaxed);
}

float Plugin::getParameter(VstInt32 index) {
  if (index >= 0 && index <= kListen) return params.state[index].v();
  return CPresetSystemEffect::getParameter(index);
}

bool Plugin::isInertPathParameter(VstInt32 index) const {
  return !edition.linearPhase && (index == kLinPhase || index == kResolution);
}

void Plugin::getParameterName(VstInt32 index, char* text) {
  if (index == kLinPhase && isInertPathParameter(index)) return copyText(text, kVstMaxParamStrLen, "n/a");
  copyText(text, kVstMaxParamStrLen, parameterName(index));
}

void Plugin::getParameterLabel(VstInt32 index, char* label) {
  if (label) copyText(label, kVstMaxParamStrLen, parameterLabel(index));
}

bool Plugin::canParameterBeAutomated(VstInt32 index) { return isAutomatable(index); }

bool Plugin::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
  if (!properties || index < 0 || index >= kParameterCount) return false;
  fillParameterProperties(index, properties);
  return true;
}

void Plugin::getParameterDisplay(VstInt32 index, char* text) {
  if (!text) return;
  // A buffer that starts with "1EAD" carries a value to show instead of the
  // current one (Solo, SPANFilter and Listen always show their own).
  const bool probe = std::memcmp(text, "1EAD", 4) == 0 && index != kSolo &&
                     index != kSPANFilter && index != kListen;
  float value = 0.0f;
  if (probe) {
    std::memcpy(&value, text + 4, sizeof value);
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  }
  text[0] = 0;  // empty where there is nothing to show
  displayText(index, value, probe, text);
}

void Plugin::displayText(VstInt32 index, float probeValue, bool probe, char* text) {
  constexpr size_t cap = kVstMaxParamStrLen;
  if (isInertPathParameter(index)) return copyText(text, cap, "n/a");
  if (isBandIndex(index)) {
    const BandAddress a = bandAddress(index);
    switch (a.field) {
      case BandField::kType: {
        int64_t step = probe ? paramContToLong(probeValue, kBandTypeSteps) : params.bands.type[a.set][a.band].load();
        if (const char* t = stepText(index, step)) copyText(text, cap, t);
        break;
      }
      case BandField::kFreq: {
        double hz = probe ? static_cast<double>(20.0f * std::pow(10.0f, 3.0f * probeValue))
                          : loadRelaxed(params.bands.freqHz[a.set][a.band]);
        copyText(text, cap, formatFixed(hz, 0));
        break;
      }
      case BandField::kQ: {
        double v = probe ? static_cast<double>(probeValue) : loadRelaxed(params.bands.q[a.set][a.band]);
        copyText(text, cap, formatFixed(bandQFactor(v, params.bands.type[a.set][a.band].load()), 1));
        break;
      }
      case BandField::kGain: {
        double v = static_cast<double>(probe ? probeValue : getParameter(index));
        copyText(text, cap, formatFixed((v - 0.5) * 48.0, probe ? 1 : 0));
        break;
      }
    }
    return;
  }
  const float v = probe ? probeValue : params.state[std::clamp<VstInt32>(index, 0, kListen)].v();
  switch (index) {
    case kOutput:
      float2string((v - 0.5f) * 24.0f, text, 12);
      return;
    case kPlotRange:
      float2string(6.0f * std::pow(2.0f, (1.0f - v) * 3.0f - 1.0f), text, 12);
      return;
    case kSPANDrive:
      copyText(text, cap, formatFixed(36.0 * static_cast<double>(v) - 12.0, 1, true) + "dB");
      return;
    case kSolo:
      copyText(text, cap, "---");
      return;
    case kResolution:
      // Kept and stored, but an edition whose window it does not set shows
      // no resolution.
      if (!edition.resolutionSetsWindow) {
        copyText(text, cap, "n/a");
        return;
      }
      break;
    default:
      break;
  }
  const int32_t steps = parameterStepCount(index);
  if (steps == 0 || index < 0 || index > kListen) return;
  const int64_t step = probe ? paramContToLong(v, steps) : params.state[index].s();
  if (const char* t = stepText(index, step)) copyText(text, cap, t);
}
