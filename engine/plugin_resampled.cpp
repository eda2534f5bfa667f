// The members that run their filters at an internal rate other than the
// host rate, between the half-band and quarter-band resamplers: the band
// chain at twice the host rate, and the FIR stage at twice, half or a
// quarter of it.
#include "engine/member_frame.h"
#include "engine/resampled_paths.h"

void Plugin::calcResamplingFIRSSE2() { resamplerTaps.fill(); }

template <Resampling kResampling, bool kRoundToFloat, typename Sample, typename Stage>
void Plugin::runResampled(Sample** inputs, Sample** outputs, int64_t frames, Stage&& stage) {
  ResamplerState& r = audio.resampler;
  r.beginCall(decimationRingOf(kResampling));
  runFrame<kRoundToFloat>(inputs, outputs, frames, [&](__m128d v) {
    return resampledPath<kResampling>(r, resamplerTaps, stage, v);
  });
}

namespace {

// The two stages a resampled member wraps.
auto bandChainStage(const BandChainCoefficients& c, BandStates& bands) {
  return [&c, &bands](__m128d v) { return runBandChain(c, bands, v); };
}

auto firStage(FirStage& fir) {
  return [&fir](__m128d v) { return fir.step(v); };
}

}  // namespace

// The band chain twice per host sample; own delay 31 + 32 = 63 host samples.
void Plugin::processUpsampledIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runResampled<Resampling::kTwiceIIR, false>(inputs, outputs, frames,
                                             bandChainStage(*chain, audio.bands));
}

void Plugin::processUpsampledIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runResampled<Resampling::kTwiceIIR, true>(inputs, outputs, frames,
                                            bandChainStage(*chain, audio.bands));
}

// The FIR stage twice per host sample; own delay 62 + (N/2 + B/2)/2.
void Plugin::processUpsampledReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runResampled<Resampling::kTwice, false>(inputs, outputs, frames, firStage(audio.fir));
}

void Plugin::processUpsampledReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runResampled<Resampling::kTwice, true>(inputs, outputs, frames, firStage(audio.fir));
}

// The FIR stage on every second host sample; own delay 126 + 2·(N/2 + B/2 − 1).
void Plugin::processDownsampled2ReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runResampled<Resampling::kHalf, false>(inputs, outputs, frames, firStage(audio.fir));
}

void Plugin::processDownsampled2ReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runResampled<Resampling::kHalf, true>(inputs, outputs, frames, firStage(audio.fir));
}

// The FIR stage on every fourth host sample; own delay 255 + 4·(N/2 + B/2 − 1).
void Plugin::processDownsampled4ReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  runResampled<Resampling::kQuarter, false>(inputs, outputs, frames, firStage(audio.fir));
}

// Full double precision out.
void Plugin::processDownsampled4ReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  runResampled<Resampling::kQuarter, false>(inputs, outputs, frames, firStage(audio.fir));
}
