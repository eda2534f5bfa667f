// The processing members of the linear-phase family, one per filtering
// path, each in a float and a double form, and the state they run on.  The
// band chain runs at the host rate or twice it; the FIR stage at the host
// rate, twice, half or a quarter of it.
#pragma once

#include <cstdint>

#include "engine/linear_phase/band_chain.h"
#include "engine/linear_phase/fir_stage.h"
#include "engine/linear_phase/member_paths.h"
#include "engine/resampler.h"

class MemberFrame;

// Owned by the audio thread.
struct MemberState {
  explicit MemberState(int64_t maxWindowSize, const ResamplerTaps& resamplerTaps)
      : fir(maxWindowSize), taps(resamplerTaps) {}

  void clear() {
    fir.clear();
    bands.clear();
    resampler.clear();
  }

  BandStates bands{};
  ResamplerState resampler{};
  FirStage fir;
  const ResamplerTaps& taps;
  // The coefficient pairs of this call.
  const BandChainCoefficients* chain = nullptr;
};

// A member runs one call of frames with the latency padding of its path.
template <typename Sample>
using MemberRun = void (*)(MemberState& state, MemberFrame& frame, Sample** inputs,
                           Sample** outputs, int64_t frames, int64_t padding);

struct ProcessingMember {
  MemberRun<float> runFloat;
  MemberRun<double> runDouble;
};

const ProcessingMember& processingMember(MemberPath path);
