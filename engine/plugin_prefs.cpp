// The engine's own preferences and its override of program recall.
#include "param_steps.h"
#include "parameter_texts.h"
#include "plugin.h"
#include "preset_system_editor.h"

void Plugin::setPresetNo(int64_t n) {
  CPresetSystemEffect::setPresetNo(n);
  // The curves, the kernel and the zoom skipped their work while the
  // program's values went in: once now, for the whole program.
  for (int b = 0; b < kNumBands; ++b) calcResponseBand(b);
  calcKernelSSE2();
  if (state[kAutoZoom].s() != 0) calcAutoZoom();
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
