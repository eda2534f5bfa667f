// The processing members of the linear-phase family, one per filtering
// path, each in a float and a double form, and the state they run on.  The
// band chain runs at the host rate or twice it; the FIR stage at the host
// rate, twice, half or a quarter of it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/band_recoding.h"
#include "engine/frame_block.h"
#include "engine/linear_phase/band_chain_block.h"
#include "engine/linear_phase/fir_stage.h"
#include "engine/linear_phase/member_paths.h"
#include "engine/resampler.h"

class MemberFrame;

// Owned by the audio thread.
struct MemberState {
  explicit MemberState(const ResamplerTaps& resamplerTaps) : taps(resamplerTaps) {}

  void clear() {
    fir.clear();
    bands.clear();
    resampler.clear();
  }
  // Before the band chain's path runs on values coded `coding`: what it
  // holds coded anew after an LR<>MS switch (see band_recoding.h), the
  // band states and the resampler rings around them (a decimation ring of
  // `decimationLength` slots; 0 at the host rate).  So the path hands out
  // values in the new coding from the switch on.
  void codeBandPathAs(Coding coding, int64_t decimationLength) {
    if (coding == bandPathCoding) return;
    recodeBands(bands, coding, [this](int b) { return lanesAlike(chain->band[b]); });
    if (decimationLength > 0) recodeRings(resampler, coding, decimationLength);
    bandPathCoding = coding;
  }

  BandStates bands{};
  // The coding of what the band chain's path holds.
  Coding bandPathCoding = Coding::kLeftRight;
  // The widest the band chain runs at on this processor.
  const ChainWidth chainWidth = widestChainWidth();
  ResamplerState resampler{};
  // The values between the resamplers at twice the host rate.
  std::unique_ptr<PairBlock<2 * kFrameBlock>> between = std::make_unique<PairBlock<2 * kFrameBlock>>();
  FirStage fir;
  const ResamplerTaps& taps;
  // The coefficient pairs of this call.
  const BandChainCoefficients* chain = nullptr;
};

// A member runs one call of frames with the delays of its path.
template <typename Sample>
using MemberRun = void (*)(MemberState& state, MemberFrame& frame, Sample** inputs,
                           Sample** outputs, int64_t frames, MemberDelays delays);

struct ProcessingMember {
  MemberRun<float> runFloat;
  MemberRun<double> runDouble;
};

const ProcessingMember& processingMember(MemberPath path);
