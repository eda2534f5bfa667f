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
  // Before a path runs on values coded `to`: what its stage holds (the FIR
  // stage, or the band chain's states) and the resampler rings around it (a
  // decimation ring of `decimationLength` slots; 0 at the host rate, where
  // no rings run) coded anew after an LR<>MS switch (see band_recoding.h).
  // So the path hands out values in the new coding from the switch on.
  // What a path that does not run holds is emptied before it runs again.
  void codeAs(Coding to, bool firStage, int64_t decimationLength) {
    if (to == coding) return;
    if (firStage)
      fir.recode(to);
    else
      recodeBands(bands, to, [this](int b) { return lanesAlike(chain->band[b]); });
    if (decimationLength > 0) recodeRings(resampler, to, decimationLength);
    coding = to;
  }

  BandStates bands{};
  // The coding of what the running path holds.
  Coding coding = Coding::kLeftRight;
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

// A member runs one call of frames with the latency padding of its path.
template <typename Sample>
using MemberRun = void (*)(MemberState& state, MemberFrame& frame, Sample** inputs,
                           Sample** outputs, int64_t frames, int64_t padding);

struct ProcessingMember {
  MemberRun<float> runFloat;
  MemberRun<double> runDouble;
};

const ProcessingMember& processingMember(MemberPath path);
