// The engine's own preferences: the latency compensation mode and the
// display settings that hold for all programs.
#include <string>
#include <variant>

#include "platform/param_steps.h"
#include "engine/parameter_texts.h"
#include "engine/plugin.h"
#include "presets/preset_system_editor.h"

namespace {

constexpr const char* kLatencyKey = "latencycomp";
constexpr int32_t kDefaultLatencyMode = 2;

// The display settings that hold for all programs, in the order they are
// applied and stored, with their steps when nothing is stored.
struct DisplaySetting {
  const char* key;
  VstInt32 index;
  int32_t defaultStep;
};
constexpr DisplaySetting kDisplaySettings[] = {
    {"autozoom", kAutoZoom, 0},   {"spantype", kSPANType, 0},    {"spancolor", kSPANColor, 2},
    {"spanspeed", kSPANSpeed, 0}, {"spanmode", kSPANMode, 1},    {"spanhold", kSPANHold, 0},
    {"spanweight", kSPANResp, 0}, {"spanwidth", kSPANWidth, 0},  {"spanorder", kSPANFilter, 1},
};

}  // namespace

void Plugin::loadPrefs() {
  // A number of either type gives the mode; a text is not ours and is
  // removed; anything else leaves the default.  The mode is kept within
  // 0..2; the constructor reports the delay once it is all set up.
  int32_t mode = kDefaultLatencyMode;
  const auto stored = prefs.copyValue(kLatencyKey);
  if (stored && std::holds_alternative<std::string>(*stored)) {
    prefs.removeValue(kLatencyKey);
    prefs.synchronize();
  } else if (const auto number = prefs.copyInt32(kLatencyKey)) {
    mode = *number;
  }
  storeLatencyMode(mode);

  float values[std::size(kDisplaySettings)];
  for (size_t k = 0; k < std::size(kDisplaySettings); ++k) {
    const DisplaySetting& s = kDisplaySettings[k];
    values[k] = prefs.copyFloat(s.key).value_or(
        paramLongToCont(s.defaultStep, parameterStepCount(s.index)));
  }
  for (size_t k = 0; k < std::size(kDisplaySettings); ++k)
    setParameter(kDisplaySettings[k].index, values[k]);
  CPresetSystemEffect::loadDefaults();
}

bool Plugin::storeDefaults() {
  prefs.setValue(kLatencyKey, static_cast<int32_t>(getLatencySettings()));
  for (const DisplaySetting& s : kDisplaySettings) prefs.setValue(s.key, params.state[s.index].v());
  return prefs.synchronize();
}
