// The buffers a process call works on: input and output 1 only when the host
// says they are connected, otherwise channel 0's buffers again.
#pragma once

#include "sdk/vst/audioeffect.h"

template <typename Sample>
struct FramePins {
  const Sample* in0;
  const Sample* in1;
  Sample* out0;
  Sample* out1;

  bool valid() const { return in0 && out0; }
};

// Asks the host about pin 1 once for the input and once for the output.
template <typename Sample>
FramePins<Sample> connectedPins(const AudioEffectX& effect, Sample** inputs, Sample** outputs) {
  FramePins<Sample> p;
  p.in0 = inputs[0];
  p.out0 = outputs[0];
  p.in1 = effect.isInputConnected(1) && inputs[1] ? inputs[1] : p.in0;
  p.out1 = effect.isOutputConnected(1) && outputs[1] ? outputs[1] : p.out0;
  return p;
}
