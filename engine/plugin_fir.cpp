// The FIR overlap-add member at the host rate, and the audio thread's side
// of the kernel hand-over.
#include "engine/member_frame.h"

// A frame reads the kernel it runs once, at the call's start: the newest
// one published, with the window size it was built for and the block length
// that goes with it.  A change of either starts the stage afresh.
void Plugin::beginFirCall() {
  const LinearKernel& k = kernelHandover.acquire();
  audio.fir.configure(k.windowSize, k.blockLength);
  audio.fir.setKernel(k.spectrum.data());
  audio.firLinear = k.linear;
}

// Linear phase runs once a linear-phase kernel has arrived: until then (a
// program recall or a switch to LinPhase whose kernel is still being built)
// the IIR path goes on, and no all-zero kernel is ever played.
bool Plugin::linPhaseRuns() const { return state[kLinPhase].s() != 0 && audio.firLinear; }

LatencyInputs Plugin::audioLatencyInputs() const {
  LatencyInputs in = latencyInputs();
  in.windowSize = audio.fir.windowSize();
  in.blockLength = audio.fir.blockLength();
  in.linPhase = linPhaseRuns();
  return in;
}

void Plugin::processPlainReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runFrame<false>(inputs, outputs, frames, [&](__m128d v) { return audio.fir.step(v); });
}

// Full double precision out.
void Plugin::processPlainReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runFrame<false>(inputs, outputs, frames, [&](__m128d v) { return audio.fir.step(v); });
}
