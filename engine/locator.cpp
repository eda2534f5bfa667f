#include "engine/locator.h"

#include <cmath>

#include "engine/engine_locks.h"
#include "engine/gain_glide.h"
#include "engine/member_frame.h"

namespace {

float clampUnit(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }

}  // namespace

void Locator::locateFreq(int band) {
  if (band < 0 || band >= kNumBands) {
    // The last design stays: a block already running the filter finishes
    // with it, and the next block no longer calls it.
    located_.store(-1, std::memory_order_release);
    return;
  }
  const HeldLocks held = locks_.take(kCoefficientLock);
  if (!held) return;  // without its design the band is not located
  designLocate(band);
  // Release: the audio thread that sees the band also sees its design.
  located_.store(band, std::memory_order_release);
}

void Locator::setHuntingQ(float q) {
  if (std::isnan(q)) return;
  huntingQ_ = clampUnit(q);
  calcLocateFreqFlt();
}

void Locator::setHuntingGain(float g) {
  if (std::isnan(g)) return;
  huntingGain_ = clampUnit(g);
  calcLocateFreqFlt();
}

void Locator::calcLocateFreqFlt() {
  const HeldLocks held = locks_.take(kCoefficientLock);
  if (!held) return;
  const int32_t band = located_.load(std::memory_order_relaxed);
  if (band != -1) designLocate(band);
}

void Locator::designLocate(int32_t band) {
  LocateCoefficients& k = handover_.backBuffer();
  if (band >= 0 && band < kNumBands) {
    const int set = params_.locateChannel.load(std::memory_order_relaxed) == kChannelRight ? 1 : 0;
    k = designLocateFilter(loadRelaxed(params_.bands.freqHz[set][band]), params_.rate(),
                           huntingQ_.load(std::memory_order_relaxed),
                           huntingGain_.load(std::memory_order_relaxed));
  } else {
    k = kLocateIdentity;
  }
  handover_.publish();
}

template <typename Sample>
void Locator::processLocateFreq(MemberFrame& frame, Sample** inputs, Sample** outputs,
                                int64_t frames) {
  const FramePins<Sample> pins = frame.connected(inputs, outputs);
  if (!pins.valid() || frames <= 0) return;
  const auto [in0, in1, out0, out1] = pins;
  const LocateCoefficients& k = handover_.acquire();
  const ParameterModel& p = frame.params();
  const double target = loadRelaxed(p.targetGain);
  const double smoothing = loadRelaxed(p.gainSmoothing);
  const bool feed = frame.analyzerFeedEnabled();
  const double wA = loadRelaxed(p.analyzerWeight[0]);
  const double wB = loadRelaxed(p.analyzerWeight[1]);
  constexpr bool kSingle = std::is_same_v<Sample, float>;
  double g = frame.currentGain();
  for (int64_t n = 0; n < frames; ++n) {
    g = glideStep(g, target, smoothing);
    const double yA = runLocateSection<kSingle>(k, state_, 0, static_cast<double>(in0[n]));
    const double yB = runLocateSection<kSingle>(k, state_, 1, static_cast<double>(in1[n]));
    if (feed) frame.feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    // Channel A's value stays when both outputs are one buffer.
    out1[n] = static_cast<Sample>(yB * g);
    out0[n] = static_cast<Sample>(yA * g);
  }
  frame.currentGain() = g;
  state_.dropNonFinite();  // a bad input sample stays no longer than this call
  // The path keeps no level for a look once per call, as the frame's
  // meters do: its outputs are looked at as written, and those not finite,
  // or beyond the float range, written as 0.
  for (Sample* out : {out0, out1}) dropNonFinite(out, frames);
}

template void Locator::processLocateFreq<float>(MemberFrame&, float**, float**, int64_t);
template void Locator::processLocateFreq<double>(MemberFrame&, double**, double**, int64_t);
