#include "engine/linear_phase/processing_members.h"

#include <type_traits>

#include "engine/chain_recovery.h"
#include "engine/linear_phase/resampled_paths.h"
#include "engine/member_frame.h"

namespace {

// The stage a member runs at its internal rate.
enum class Stage { kBandChain, kFir };

// A member running its stage at the host rate, without resamplers.
struct AtHostRate {};

// The FIR stage on one value.
auto firStage(MemberState& m) {
  return [&fir = m.fir](__m128d v) { return fir.step(v); };
}

// The band chain over a block of values in place.
auto bandChainStage(MemberState& m) {
  return [&m](__m128d* values, int64_t n) { runBandChainBlock(*m.chain, m.bands, values, n, m.chainWidth); };
}

// One call of a member: its stage at the host rate or between the
// resamplers of one of the four rate changes.  kRoundToFloat: whether the
// output samples are rounded to single precision (always so in float).
template <Stage kStage, auto kRate, bool kRoundToFloat, typename Sample>
void runMember(MemberState& m, MemberFrame& frame, Sample** inputs, Sample** outputs,
               int64_t frames, int64_t padding) {
  constexpr bool kAtHostRate = std::is_same_v<std::remove_cv_t<decltype(kRate)>, AtHostRate>;
  constexpr bool kFir = kStage == Stage::kFir;
  if constexpr (kStage == Stage::kBandChain && kAtHostRate) {
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding, [&](__m128d* values, int64_t n, Coding coding) {
      m.codeAs(coding, kFir, 0);
      bandChainStage(m)(values, n);
      recoverBandChain(m.bands);
    });
  } else if constexpr (kStage == Stage::kBandChain) {
    static_assert(kRate == Resampling::kTwiceIIR);
    ResamplerState& r = m.resampler;
    r.beginCall(decimationRingOf(kRate));
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding, [&](__m128d* values, int64_t n, Coding coding) {
      m.codeAs(coding, kFir, decimationRingOf(kRate));
      twiceRateBlock(r, m.taps, bandChainStage(m), values, n, m.between->at);
      recoverBandChain(m.bands, r, decimationRingOf(kRate));
    });
  } else if constexpr (kAtHostRate) {
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding,
                             [&, stage = firStage(m)](__m128d* values, int64_t n, Coding coding) {
                               m.codeAs(coding, kFir, 0);
                               for (int64_t i = 0; i < n; ++i) values[i] = stage(values[i]);
                             });
  } else {
    ResamplerState& r = m.resampler;
    r.beginCall(decimationRingOf(kRate));
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding,
                             [&, stage = firStage(m)](__m128d* values, int64_t n, Coding coding) {
                               m.codeAs(coding, kFir, decimationRingOf(kRate));
                               for (int64_t i = 0; i < n; ++i) values[i] = resampledPath<kRate>(r, m.taps, stage, values[i]);
                             });
  }
}

template <Stage kStage, auto kRate, bool kDoubleRoundsToFloat>
constexpr ProcessingMember kMember{&runMember<kStage, kRate, false, float>,
                                   &runMember<kStage, kRate, kDoubleRoundsToFloat, double>};

// By MemberPath: PlainIIR, UpsampledIIR, Plain, Upsampled, Downsampled2,
// Downsampled4.
constexpr ProcessingMember kMembers[kMemberPathCount] = {
    kMember<Stage::kBandChain, AtHostRate{}, true>,
    kMember<Stage::kBandChain, Resampling::kTwiceIIR, true>,
    kMember<Stage::kFir, AtHostRate{}, false>,
    kMember<Stage::kFir, Resampling::kTwice, true>,
    kMember<Stage::kFir, Resampling::kHalf, true>,
    kMember<Stage::kFir, Resampling::kQuarter, false>,
};

}  // namespace

const ProcessingMember& processingMember(MemberPath path) {
  return kMembers[static_cast<int>(path)];
}
