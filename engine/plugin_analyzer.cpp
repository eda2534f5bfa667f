// The engine's side of the spectrum analyzer: its settings.
#include "engine/plugin.h"

void Plugin::applyAnalyzerSetting(VstInt32 index, int64_t step) {
  if (!span) return;
  const int s = static_cast<int>(step);
  switch (index) {
    case kSPAN:
      // Only a nonzero step flushes the analyzer; switching to step 0 leaves it as it is.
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
      // There are only two orders: step 0 gives 2 and any other step gives 6, so the starting step
      // 1 gives 6.
      span->setFilterOrder(s != 0 ? 6 : 2);
      break;
    // Every other index, the drive and width among them, leaves the analyzer untouched here.
    default:
      break;
  }
}
