// The engine's side of the spectrum analyzer: its settings and its feed.
#include "engine/plugin.h"
#include "presets/preset_system_editor.h"

void Plugin::analyzerSetSampleRate(float rate) {
  if (span) span->setSampleRate(rate);
}

void Plugin::applyAnalyzerSetting(VstInt32 index, int64_t step) {
  if (!span) return;
  const int s = static_cast<int>(step);
  switch (index) {
    case kSPAN:
      if (s != 0) span->flush();
      break;
    case kSPANSpeed:
      span->setSpeed(s);
      break;
    case kSPANMode:
      span->setMode(s);
      break;
    case kSPANResp:
      span->setWeightening(s);
      break;
    case kSPANFilter:
      span->setFilterOrder(s != 0 ? 6 : 2);
      break;
    default:
      break;
  }
}

bool Plugin::analyzerFeedEnabled() const {
  const CPresetSystemEditor* e = presetEditor();
  return span && state[kSPAN].s() != 0 && e && e->isOpen();
}

void Plugin::feedAnalyzer(float sample) { span->run(sample); }
