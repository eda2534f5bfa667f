// The host's process calls: the flush a suspend asked for, the designs
// handed over, the member the edition's processing chooses (or the bypass
// with Power off), and the locate path while a band is located.
#include "engine/plugin.h"

void Plugin::beginAudioCall() {
  // An offline render runs every block with the designs asked for before
  // it, whatever the design thread's timing: a bounce comes out the same
  // every time.
  if (callHost(audioMasterGetCurrentProcessLevel) == kVstProcessLevelOffline) waitForDesigns();
  Processing& processing = parts->processing();
  // A flush lands with the designs handed over with it.
  const uint64_t flushes = processing.beginCall();
  if (flushes != flushesDone) {
    flushesDone = flushes;
    processing.clear();
    frameState.delay.clear();
    locator.clear();
    frameState.currentGain = loadRelaxed(gainAtSuspend);
  }
  // Acquire: a band is published after its locate filter is designed.
  frameState.located = locator.acquireLocated();
}

template <typename Sample>
void Plugin::process(Sample** inputs, Sample** outputs, int64_t frames) {
  beginAudioCall();
  Processing& processing = parts->processing();
  const bool power = params.isOn(kPower);
  locator.beginCall(power && frameState.located != -1);
  if (!power) return processing.bypass(frame, inputs, outputs, frames);
  processing.process(frame, inputs, outputs, frames);
  if (frameState.located != -1) locator.processLocateFreq(frame, inputs, outputs, frames);
}

void Processing::bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) {
  frame.bypass(inputs, outputs, frames, padding(false));
}

void Processing::bypass(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) {
  frame.bypass(inputs, outputs, frames, padding(false));
}

void Plugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}

void Plugin::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}
