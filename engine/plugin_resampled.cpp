// The members that run their filters at an internal rate other than the
// host rate, between the half-band and quarter-band resamplers.
#include "member_frame.h"
#include "resampler.h"

void Plugin::calcResamplingFIRSSE2() { resamplerTaps.fill(); }

// The band chain twice per host sample at twice the host rate: x2
// interpolation, the chain on the mid and on the on-grid value, x2
// decimation.  Own delay 31 + 32 = 63 host samples.
template <bool kRoundToFloat, typename Sample>
void Plugin::runUpsampledIIR(Sample** inputs, Sample** outputs, int64_t frames) {
  constexpr int64_t kRing = kUpsampledDecimationRing;
  const BandChainCoefficients& c = *chain;
  const __m128d* t2 = resamplerTaps.t2;
  ResamplerState& r = audio.resampler;
  BandStates& bands = audio.bands;
  const __m128d half = _mm_set1_pd(0.5);
  r.beginCall(kRing);
  runFrame<kRoundToFloat>(inputs, outputs, frames, [&](__m128d v) {
    r.pushInterpolation(v);
    const __m128d* in = r.interpolationAges();
    const __m128d mid = halfBandMid(in, t2);
    const __m128d onGrid = in[-31];
    r.advanceAndPushDecimation(runBandChain(c, bands, mid), kRing);
    r.advanceAndPushDecimation(runBandChain(c, bands, onGrid), kRing);
    return _mm_mul_pd(halfBandDecimation(r.decimationAgesAtPosition(kRing), t2, 1), half);
  });
}

void Plugin::processUpsampledIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runUpsampledIIR<false>(inputs, outputs, frames);
}

void Plugin::processUpsampledIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runUpsampledIIR<true>(inputs, outputs, frames);
}
