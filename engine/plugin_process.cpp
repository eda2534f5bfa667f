// The host's process calls: the flush a suspend asked for, the member the
// edition's processing chooses (or the bypass with Power off), and the
// locate path while a band is located.
#include "engine/plugin.h"

void Plugin::beginAudioCall() {
  const uint64_t requested = flushRequests.load(std::memory_order_acquire);
  const bool flushNow = requested != flushesDone;
  if (flushNow) {
    flushesDone = requested;
    frameState.delay.clear();
    locator.clear();
    frameState.currentGain = loadRelaxed(gainAtSuspend);
  }
  // Acquire: a band is published after its locate filter is designed.
  frameState.located = locator.acquireLocated();
  parts->processing().beginCall(flushNow);
}

template <typename Sample>
void Plugin::process(Sample** inputs, Sample** outputs, int64_t frames) {
  beginAudioCall();
  Processing& processing = parts->processing();
  if (!params.isOn(kPower)) return processing.bypass(frame, inputs, outputs, frames);
  processing.process(frame, inputs, outputs, frames);
  if (frameState.located != -1) locator.processLocateFreq(frame, inputs, outputs, frames);
}

void Processing::bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) {
  frame.bypass(inputs, outputs, frames, padding());
}

void Processing::bypass(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) {
  frame.bypass(inputs, outputs, frames, padding());
}

void Plugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}

void Plugin::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}
