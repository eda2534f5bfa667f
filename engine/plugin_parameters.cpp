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

namespace {

constexpr uint32_t kLockWaitMs = 5000;

// Analyzer weights of the first and second internal channel by channel view.
void weightsFor(int64_t view, bool midSide, double* a, double* b) {
  switch (view) {
    case kChannelLeft:
      *a = midSide ? 2.0 : 1.0;
      *b = 0.0;
      break;
    case kChannelRight:
      *a = 0.0;
      *b = midSide ? 2.0 : 1.0;
      break;
    default:
      *a = midSide ? 2.0 : 0.5;
      *b = midSide ? 0.0 : 0.5;
      break;
  }
}

}  // namespace

int64_t Plugin::parameterStep(VstInt32 index) const {
  if (index < 0 || index >= kParameterCount) return 0;
  if (isBandIndex(index) && bandAddress(index).field == BandField::kType) {
    BandAddress a = bandAddress(index);
    return bandType[a.set][a.band].load(std::memory_order_relaxed);
  }
  return state[index].s();
}

void Plugin::setParameter(VstInt32 index, float value) {
  if (std::isnan(value)) return;  // no defined meaning: ignored
  const float v = std::clamp(value, 0.0f, 1.0f);
  const int32_t steps = parameterStepCount(index);
  const int64_t step = steps ? paramContToLong(v, steps) : 0;

  switch (index) {
    case kPower:
    case kLRMS:
    case kListen:
      state[index].set(v, step);
      if (index == kLRMS) setAnalyzerWeights(channel.load());
      break;
    case kQUIL: {
      state[index].set(v, step);
      getTwiddle(static_cast<float>(calcInternalSampleRate()));
      XPlatMutexLock lock(engineLock, kLockWaitMs);
      if (lock) {
        updateWindowAndBlock();
        chgWndSize();
      }
      break;
    }
    case kLinPhase: {
      state[index].set(v, step);
      XPlatMutexLock lock(engineLock, kLockWaitMs);
      if (lock) {
        getTwiddle(static_cast<float>(calcInternalSampleRate()));
        designAllBands();
      }
      break;
    }
    case kResolution: {
      const int64_t previous = state[index].s();
      state[index].set(v, step);
      XPlatMutexLock lock(engineLock, kLockWaitMs);
      if (lock && step != previous) {
        updateWindowAndBlock();
        chgWndSize();
      }
      break;
    }
    case kOutput:
      state[index].set(v, 0);
      storeRelaxed(targetGain, outputGain(v));
      break;
    case kPlotRange:
      state[index].set(v, 0);
      break;
    case kChannel:
      state[index].set(v, step);
      channel = step + 1;
      locateChannel = static_cast<int32_t>(step + 1);
      setAnalyzerWeights(step + 1);
      break;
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
      writeToAllPrograms(index, v);
      applyAnalyzerSetting(index, step);
      break;
    case kSolo:
      state[index].set(v, step);
      soloMask = static_cast<int32_t>(step);
      designAllBands();
      break;
    default:
      if (isBandIndex(index)) setBandValue(index, v);
      break;
  }

  if (!isLoadingPreset()) CPresetSystemEffect::setParameter(index, v);
  if (CPresetSystemEditor* e = presetEditor()) e->setParameter(index, v);
}

void Plugin::setBandValue(VstInt32 index, float v) {
  const BandAddress a = bandAddress(index);
  const bool linked = channel.load() == kChannelLink && !isLoadingPreset();
  auto storeDerived = [&](int set) {
    switch (a.field) {
      case BandField::kType:
        bandType[set][a.band] = paramContToLong(v, kBandTypeSteps);
        break;
      case BandField::kFreq:
        storeRelaxed(bandFreqHz[set][a.band], bandFrequencyHz(v));
        break;
      case BandField::kQ:
        storeRelaxed(bandQ[set][a.band], v);
        break;
      case BandField::kGain:
        storeRelaxed(bandGainDb[set][a.band], bandGainDecibels(v));
        break;
    }
  };
  const int64_t typeStep = a.field == BandField::kType ? paramContToLong(v, kBandTypeSteps) : 0;
  state[index].set(v, typeStep);
  if (a.set == 0) {
    storeDerived(0);
    if (linked) {
      state[index + kSecondSetOffset].set(v, typeStep);
      storeDerived(1);
      CPresetSystemEffect::setParameter(index + kSecondSetOffset, v);
    }
    calcFLTSSE2(a.band);
  } else if (!linked) {
    // While linked the second set follows the first.
    storeDerived(1);
    calcFLTSSE2(a.band);
  }
}

void Plugin::setAnalyzerWeights(int64_t view) {
  if (view < kChannelLeft || view > kChannelLink) return;
  double a = 0.0, b = 0.0;
  weightsFor(view, state[kLRMS].s() != 0, &a, &b);
  storeRelaxed(analyzerWeight[0], a);
  storeRelaxed(analyzerWeight[1], b);
}

void Plugin::writeToAllPrograms(VstInt32 index, float value) {
  PresetRecord* store = presets();
  if (!store) return;
  for (int p = 0; p < kNumPrograms; ++p)
    std::atomic_ref<float>(store[p].values[index]).store(value, std::memory_order_relaxed);
}

float Plugin::getParameter(VstInt32 index) {
  if (index >= 0 && index <= kListen) return state[index].v();
  return CPresetSystemEffect::getParameter(index);
}

void Plugin::getParameterName(VstInt32 index, char* text) {
  copyText(text, kVstMaxParamStrLen, parameterName(index));
}

void Plugin::getParameterLabel(VstInt32 index, char* label) {
  if (const char* l = parameterLabel(index)) copyText(label, kVstMaxParamStrLen, l);
}

bool Plugin::canParameterBeAutomated(VstInt32 index) { return isAutomatable(index); }

bool Plugin::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
  if (!properties) return false;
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
  displayText(index, value, probe, text);
}

void Plugin::displayText(VstInt32 index, float probeValue, bool probe, char* text) {
  constexpr size_t cap = kVstMaxParamStrLen;
  if (isBandIndex(index)) {
    const BandAddress a = bandAddress(index);
    text[0] = 0;
    switch (a.field) {
      case BandField::kType: {
        int64_t step = probe ? paramContToLong(probeValue, kBandTypeSteps) : bandType[a.set][a.band].load();
        if (const char* t = stepText(index, step)) copyText(text, cap, t);
        break;
      }
      case BandField::kFreq: {
        double hz = probe ? static_cast<double>(20.0f * std::pow(10.0f, 3.0f * probeValue))
                          : loadRelaxed(bandFreqHz[a.set][a.band]);
        copyText(text, cap, formatFixed(hz, 0));
        break;
      }
      case BandField::kQ: {
        double v = probe ? static_cast<double>(probeValue) : loadRelaxed(bandQ[a.set][a.band]);
        copyText(text, cap, formatFixed(bandQFactor(v, bandType[a.set][a.band].load()), 1));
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
  const float v = probe ? probeValue : state[std::clamp<VstInt32>(index, 0, kListen)].v();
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
    default:
      break;
  }
  const int32_t steps = parameterStepCount(index);
  if (steps == 0 || index < 0 || index > kListen) return;
  const int64_t step = probe ? paramContToLong(v, steps) : state[index].s();
  if (const char* t = stepText(index, step)) copyText(text, cap, t);
}
