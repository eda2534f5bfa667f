// Engine stages that later parts of the engine fill: band design, window
// change, state flush, analyzer and processing.
#include "plugin.h"

#include <cstring>

void Plugin::calcFLTSSE2(long /*band*/) {}

void Plugin::chgWndSize() {
  suspend();
  for (int b = 0; b < kNumBands; ++b) calcFLTSSE2(b);
}

void Plugin::flush() {}

void Plugin::analyzerSetSampleRate(float /*rate*/) {}

void Plugin::applyAnalyzerSetting(VstInt32 /*index*/, int64_t /*step*/) {}

void Plugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  for (int c = 0; c < 2; ++c)
    if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(float) * frames);
}

void Plugin::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  for (int c = 0; c < 2; ++c)
    if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(double) * frames);
}
