// State that only the audio thread touches: filter histories, the latency
// delay line, the gliding output gain.  Other threads ask for a flush; the
// audio thread performs it at the start of its next call.
#pragma once

#include <cstdint>

#include "engine/band_chain.h"
#include "engine/fir_stage.h"
#include "engine/latency_delay_line.h"
#include "engine/locate_filter.h"
#include "engine/resampler.h"

struct AudioState {
  AudioState(int64_t delayLineLength, int64_t maxWindowSize)
      : delay(delayLineLength), fir(maxWindowSize) {}

  BandStates bands{};
  ResamplerState resampler{};
  LocateState locate{};
  LatencyDelayLine delay;
  double currentGain = 1.0;
  uint64_t flushesDone = 0;
  // Read once per call: -1 when no band is located.
  int32_t located = -1;
  // The linear-phase members' FIR stage, and whether its kernel is a
  // linear-phase one (not the all-zero kernel of LinPhase off).
  FirStage fir;
  bool firLinear = false;
};
