// The locate filter: its design from the located band and the hunting
// values, and the path that writes the outputs while a band is located.
#include <cmath>

#include "engine/member_frame.h"

namespace {

constexpr uint32_t kLockWaitMs = 5000;

float clampUnit(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }

}  // namespace

void Plugin::locateFreq(int band) {
  if (band < 0 || band >= kNumBands) {
    // The last design stays: a block already running the filter finishes
    // with it, and the next block no longer calls it.
    locatedBand.store(-1, std::memory_order_release);
    return;
  }
  XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
  if (!coefficients) return;  // without its design the band is not located
  designLocate(band);
  // Release: the audio thread that sees the band also sees its design.
  locatedBand.store(band, std::memory_order_release);
}

void Plugin::setHuntingQ(float q) {
  if (std::isnan(q)) return;
  huntingQ = clampUnit(q);
  calcLocateFreqFlt();
}

void Plugin::setHuntingGain(float g) {
  if (std::isnan(g)) return;
  huntingGain = clampUnit(g);
  calcLocateFreqFlt();
}

void Plugin::calcLocateFreqFlt() {
  XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
  if (!coefficients) return;
  const int32_t band = locatedBand.load(std::memory_order_relaxed);
  if (band != -1) designLocate(band);
}

// Publishes the design for a band, or the identity for none (construction).
// Designs are written under the coefficient lock, one writer at a time.
void Plugin::designLocate(int32_t band) {
  LocateCoefficients& k = locateHandover.backBuffer();
  if (band >= 0 && band < kNumBands) {
    const int set = locateChannel.load(std::memory_order_relaxed) == kChannelRight ? 1 : 0;
    k = designLocateFilter(loadRelaxed(bandFreqHz[set][band]), loadRelaxed(hostRateD),
                           huntingQ.load(std::memory_order_relaxed),
                           huntingGain.load(std::memory_order_relaxed));
  } else {
    k = kLocateIdentity;
  }
  locateHandover.publish();
}

// Host input through the filter, times the output gain, undelayed; no M/S
// coding, listen muting, latency padding or meters.
template <typename Sample>
void Plugin::runLocate(Sample** inputs, Sample** outputs, int64_t frames) {
  const FramePins<Sample> pins = connectedPins(*this, inputs, outputs);
  if (!pins.valid() || frames <= 0) return;
  const auto [in0, in1, out0, out1] = pins;
  const LocateCoefficients& k = locateHandover.acquire();
  LocateState& s = audio.locate;
  const double target = loadRelaxed(targetGain);
  const double smoothing = loadRelaxed(gainSmoothing);
  const bool feed = analyzerFeedEnabled();
  const double wA = loadRelaxed(analyzerWeight[0]);
  const double wB = loadRelaxed(analyzerWeight[1]);
  constexpr bool kSingle = std::is_same_v<Sample, float>;
  double g = audio.currentGain;
  for (int64_t n = 0; n < frames; ++n) {
    g = g + (target - g) * smoothing;
    g = (g + 1e-30) - 1e-30;
    const double yA = runLocateSection<kSingle>(k, s, 0, static_cast<double>(in0[n]));
    const double yB = runLocateSection<kSingle>(k, s, 1, static_cast<double>(in1[n]));
    if (feed) feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    // Channel A's value stays when both outputs are one buffer.
    out1[n] = static_cast<Sample>(yB * g);
    out0[n] = static_cast<Sample>(yA * g);
  }
  audio.currentGain = g;
}

void Plugin::processLocateFreq(float** inputs, float** outputs, int64_t frames) {
  runLocate(inputs, outputs, frames);
}

void Plugin::processLocateFreq64(double** inputs, double** outputs, int64_t frames) {
  runLocate(inputs, outputs, frames);
}
