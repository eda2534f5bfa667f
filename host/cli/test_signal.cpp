#include "host/cli/test_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kImpulseAt = 0.1;       // seconds
constexpr double kShortestGap = 0.9;     // seconds between the impulse and the sweep
constexpr double kGapMargin = 0.1;       // seconds beyond twice the latency
constexpr double kSweepLength = 3.0;     // seconds
constexpr double kTailLength = 0.5;      // seconds of silence at the end
constexpr double kAmplitude = 0.5;       // -6 dBFS, for the sweep and the impulse
constexpr double kFadeLength = 0.01;     // seconds of raised-cosine fade at the sweep's ends

}  // namespace

TestSignal makeTestSignal(double sampleRate, size_t latency) {
  TestSignal signal;
  signal.sweepLow = 20.0;
  signal.sweepHigh = std::min(20000.0, 0.45 * sampleRate);
  const auto frameAt = [sampleRate](double seconds) {
    return static_cast<size_t>(std::lround(seconds * sampleRate));
  };
  signal.impulseFrame = frameAt(kImpulseAt);
  signal.sweepStart =
      signal.impulseFrame + std::max(frameAt(kShortestGap), 2 * latency + frameAt(kGapMargin));
  const size_t sweepFrames = frameAt(kSweepLength);
  const size_t total = signal.sweepStart + sweepFrames + frameAt(kTailLength);

  std::vector<double> mono(total, 0.0);
  mono[signal.impulseFrame] = kAmplitude;
  // Exponential sweep: phase 2π·f1·L·(e^(t/L) − 1) with L = T / ln(f2/f1).
  const double ratio = std::log(signal.sweepHigh / signal.sweepLow);
  const double scale = kSweepLength / ratio;
  const double fade = kFadeLength * sampleRate;
  for (size_t n = 0; n < sweepFrames; ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    const double phase = 2.0 * std::numbers::pi * signal.sweepLow * scale * (std::exp(t / scale) - 1.0);
    const double edge = static_cast<double>(std::min(n, sweepFrames - 1 - n));
    const double gain = edge < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fade) : 1.0;
    mono[signal.sweepStart + n] = kAmplitude * gain * std::sin(phase);
  }
  signal.audio.sampleRate = sampleRate;
  signal.audio.channels = {mono, mono};
  return signal;
}
