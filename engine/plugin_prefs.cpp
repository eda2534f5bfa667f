// The engine's own preferences and its override of program recall.
#include "param_steps.h"
#include "parameter_texts.h"
#include "plugin.h"
#include "preset_system_editor.h"

void Plugin::setPresetNo(int64_t n) {
  CPresetSystemEffect::setPresetNo(n);
  if (CPresetSystemEditor* e = presetEditor()) e->presetChange();
}

void Plugin::loadPrefs() {
  // Absent preferences: the defaults of the ten engine settings.
  latencyMode = 2;
  const struct {
    VstInt32 index;
    int32_t step;
  } defaults[] = {{kAutoZoom, 0},  {kSPANType, 0},  {kSPANColor, 2},  {kSPANSpeed, 0}, {kSPANMode, 1},
                  {kSPANHold, 0},  {kSPANResp, 0},  {kSPANWidth, 0},  {kSPANFilter, 1}};
  for (const auto& d : defaults)
    setParameter(d.index, paramLongToCont(d.step, parameterStepCount(d.index)));
  CPresetSystemEffect::loadDefaults();
}
