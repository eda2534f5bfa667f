// Dispatch of the host's process calls to the processing members, and the
// members that run at the host rate without the linear-phase path.
#include "engine/member_frame.h"

namespace {

// The member the settings ask for.
enum class Member { kBypass, kPlainIIR, kUpsampledIIR, kPlain, kUpsampled, kDownsampled2, kDownsampled4 };

Member chooseMember(bool power, bool linPhase, bool quil, double fs) {
  if (!power) return Member::kBypass;
  if (!linPhase) return (quil && fs < 80000) ? Member::kUpsampledIIR : Member::kPlainIIR;
  if (!quil) {
    if (fs < 80000) return Member::kPlain;
    return fs < 170000 ? Member::kDownsampled2 : Member::kDownsampled4;
  }
  if (fs < 80000) return Member::kUpsampled;
  return fs < 170000 ? Member::kPlain : Member::kDownsampled2;
}

}  // namespace

void Plugin::beginAudioCall() {
  const uint64_t requested = flushRequests.load(std::memory_order_acquire);
  if (requested != audio.flushesDone) {
    audio.flushesDone = requested;
    audio.fir.clear();
    audio.bands.clear();
    audio.delay.clear();
    audio.resampler.clear();
    audio.locate.clear();
    audio.currentGain = loadRelaxed(gainAtSuspend);
  }
  // Acquire: a band is published after its locate filter is designed.
  audio.located = locatedBand.load(std::memory_order_acquire);
  chain = &coefficientHandover.acquire();
  beginFirCall();
}

void Plugin::flush() {
  flushRequests.fetch_add(1, std::memory_order_release);
  if (span) span->flush();
}

template <typename Sample>
void Plugin::process(Sample** inputs, Sample** outputs, int64_t frames) {
  beginAudioCall();
  const Member member = chooseMember(state[kPower].s() != 0, linPhaseRuns(),
                                     state[kQUIL].s() != 0, loadRelaxed(hostRateD));
  // The float or the double form of a member.
  auto run = [&](void (Plugin::*forFloat)(float**, float**, int64_t),
                 void (Plugin::*forDouble)(double**, double**, int64_t)) {
    if constexpr (std::is_same_v<Sample, double>)
      (this->*forDouble)(inputs, outputs, frames);
    else
      (this->*forFloat)(inputs, outputs, frames);
  };
  switch (member) {
    case Member::kPlain:
      run(&Plugin::processPlainReplacingSSE2, &Plugin::processPlainReplacingSSE264);
      break;
    case Member::kBypass:
      run(&Plugin::processBypassReplacing, &Plugin::processBypassReplacing64);
      return;
    case Member::kUpsampled:
      run(&Plugin::processUpsampledReplacingSSE2, &Plugin::processUpsampledReplacingSSE264);
      break;
    case Member::kDownsampled2:
      run(&Plugin::processDownsampled2ReplacingSSE2, &Plugin::processDownsampled2ReplacingSSE264);
      break;
    case Member::kDownsampled4:
      run(&Plugin::processDownsampled4ReplacingSSE2, &Plugin::processDownsampled4ReplacingSSE264);
      break;
    case Member::kUpsampledIIR:
      run(&Plugin::processUpsampledIIRReplacingSSE2, &Plugin::processUpsampledIIRReplacingSSE264);
      break;
    case Member::kPlainIIR:
      run(&Plugin::processPlainIIRReplacingSSE2, &Plugin::processPlainIIRReplacingSSE264);
      break;
  }
  if (audio.located != -1) run(&Plugin::processLocateFreq, &Plugin::processLocateFreq64);
}

void Plugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}

void Plugin::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  process(inputs, outputs, frames);
}

template <typename Sample>
void Plugin::runBypass(Sample** inputs, Sample** outputs, int64_t frames) {
  FrameSetup<Sample> s;
  if (!setUpFrame(inputs, outputs, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;
  const bool feed = audio.located == -1 && analyzerFeedEnabled();
  const double wA = loadRelaxed(analyzerWeight[0]);
  const double wB = loadRelaxed(analyzerWeight[1]);
  for (int64_t n = 0; n < frames; ++n) {
    double yA, yB;
    audio.delay.push(static_cast<double>(in0[n]), static_cast<double>(in1[n]), s.padding, &yA,
                     &yB);
    if (feed) feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    out1[n] = static_cast<Sample>(yB);
    out0[n] = static_cast<Sample>(yA);
    updateMeter(meterLevel[0], std::fabs(yA));
    updateMeter(meterLevel[1], std::fabs(yB));
  }
}

void Plugin::processBypassReplacing(float** inputs, float** outputs, int64_t frames) {
  runBypass(inputs, outputs, frames);
}

void Plugin::processBypassReplacing64(double** inputs, double** outputs, int64_t frames) {
  runBypass(inputs, outputs, frames);
}

void Plugin::processPlainIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames) {
  const BandChainCoefficients& c = *chain;
  runFrame<false>(inputs, outputs, frames,
                  [&](__m128d v) { return runBandChain(c, audio.bands, v); });
}

void Plugin::processPlainIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames) {
  const BandChainCoefficients& c = *chain;
  runFrame<true>(inputs, outputs, frames,
                 [&](__m128d v) { return runBandChain(c, audio.bands, v); });
}
