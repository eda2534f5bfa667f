#include "engine/linear_phase/processing_members.h"

#include <type_traits>

#include "engine/linear_phase/resampled_paths.h"
#include "engine/member_frame.h"

namespace {

// The stage a member runs on each value at its internal rate.
enum class Stage { kBandChain, kFir };

// A member running its stage at the host rate, without resamplers.
struct AtHostRate {};

template <Stage kStage>
auto stageOf(MemberState& m) {
  if constexpr (kStage == Stage::kBandChain)
    return [&c = *m.chain, &bands = m.bands](__m128d v) { return runBandChain(c, bands, v); };
  else
    return [&fir = m.fir](__m128d v) { return fir.step(v); };
}

// One call of a member: its stage at the host rate or between the
// resamplers of one of the four rate changes.  kRoundToFloat: whether the
// output samples are rounded to single precision (always so in float).
template <Stage kStage, auto kRate, bool kRoundToFloat, typename Sample>
void runMember(MemberState& m, MemberFrame& frame, Sample** inputs, Sample** outputs,
               int64_t frames, int64_t padding) {
  auto stage = stageOf<kStage>(m);
  if constexpr (std::is_same_v<std::remove_cv_t<decltype(kRate)>, AtHostRate>) {
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding, stage);
  } else {
    ResamplerState& r = m.resampler;
    r.beginCall(decimationRingOf(kRate));
    frame.run<kRoundToFloat>(inputs, outputs, frames, padding, [&](__m128d v) {
      return resampledPath<kRate>(r, m.taps, stage, v);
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
