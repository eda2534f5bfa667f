// The members that run their filters at an internal rate other than the
// host rate, between the half-band and quarter-band resamplers.
#include "member_frame.h"
#include "resampled_paths.h"

void Plugin::calcResamplingFIRSSE2() { resamplerTaps.fill(); }

// The band chain twice per host sample at twice the host rate; own delay
// 31 + 32 = 63 host samples.
template <bool kRoundToFloat, typename Sample>
void Plugin::runUpsampledIIR(Sample** inputs, Sample** outputs, int64_t frames) {
  const BandChainCoefficients& c = *chain;
  BandStates& bands = audio.bands;
  ResamplerState& r = audio.resampler;
  auto bandChain = [&](__m128d v) { return runBandChain(c, bands, v); };
  r.beginCall(kUpsampledDecimationRing);
  runFrame<kRoundToFloat>(inputs, outputs, frames, [&](__m128d v) {
    return twiceRatePath<true>(r, resamplerTaps, bandChain, v);
  });
}

void Plugin::processUpsampledIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runUpsampledIIR<false>(inputs, outputs, frames);
}

void Plugin::processUpsampledIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runUpsampledIIR<true>(inputs, outputs, frames);
}
