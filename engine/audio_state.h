// State that only the audio thread touches: filter histories, the latency
// delay line, the gliding output gain.  Other threads ask for a flush; the
// audio thread performs it at the start of its next call.
#pragma once

#include <cstdint>

#include "band_chain.h"
#include "latency_delay_line.h"
#include "locate_filter.h"
#include "resampler.h"

struct AudioState {
  explicit AudioState(int64_t delayLineLength) : delay(delayLineLength) {}

  BandStates bands{};
  ResamplerState resampler{};
  LocateState locate{};
  LatencyDelayLine delay;
  double currentGain = 1.0;
  uint64_t flushesDone = 0;
  // Read once per call: -1 when no band is located.
  int32_t located = -1;
};
