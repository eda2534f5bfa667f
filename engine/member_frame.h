// The frame every processing member shares: a setup made once per call
// (latency padding, connected pins, M/S coding, listen muting) and a
// per-sample sequence around the member's own filtering path.  A path turns
// one two-lane pair (lane 1 channel A, lane 0 channel B) into the filtered
// pair for one host sample.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <type_traits>

#include "engine/fp_mode.h"
#include "engine/frame_pins.h"
#include "engine/plugin.h"

template <typename Sample>
struct FrameSetup {
  int64_t padding;
  FramePins<Sample> pins;
  double kA, kB, f, dA, dB, lA, lB;
};

// Meter level: rises to a new peak and never decays.
inline void updateMeter(std::atomic<float>& level, double magnitude) {
  const float m = level.load(std::memory_order_relaxed);
  const float d = static_cast<float>(static_cast<double>(m) - magnitude);
  level.store(static_cast<float>(magnitude + (static_cast<double>(d) + std::fabs(static_cast<double>(d))) / 2.0),
              std::memory_order_relaxed);
}

template <typename Sample>
bool Plugin::setUpFrame(Sample** inputs, Sample** outputs, FrameSetup<Sample>* s) {
  // The sizes and the path the audio thread runs, not the host-side ones.
  s->padding = audio.delay.clampPadding(computeLatency(edition, audioLatencyInputs()).padding);
  s->pins = connectedPins(*this, inputs, outputs);
  const FramePins<Sample>& p = s->pins;
  if (!p.valid()) return false;
  const bool midSide = state[kLRMS].s() != 0 && p.in1 != p.in0 && p.out1 != p.out0;
  s->kA = midSide ? 1.0 : 0.0;
  s->kB = midSide ? -1.0 : 0.0;
  s->f = midSide ? 0.5 : 1.0;
  s->dA = midSide ? 1.0 : 0.0;
  s->dB = midSide ? -1.0 : 0.0;
  const int64_t listen = state[kListen].s();
  s->lA = listen == 2 ? 0.0 : 1.0;
  s->lB = listen == 1 ? 0.0 : 1.0;
  return true;
}

template <bool kRoundToFloat, typename Sample, typename Path>
void Plugin::runFrame(Sample** inputs, Sample** outputs, int64_t frames, Path&& path) {
  ScopedFlushDenormals flushDenormals;
  FrameSetup<Sample> s;
  if (!setUpFrame(inputs, outputs, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;

  const double target = loadRelaxed(targetGain);
  const double smoothing = loadRelaxed(gainSmoothing);
  const bool writeOutput = audio.located == -1;
  const bool feed = writeOutput && analyzerFeedEnabled();
  const double wA = loadRelaxed(analyzerWeight[0]);
  const double wB = loadRelaxed(analyzerWeight[1]);
  double g = audio.currentGain;

  for (int64_t n = 0; n < frames; ++n) {
    g = g + (target - g) * smoothing;
    g = (g + 1e-30) - 1e-30;
    const double xL = static_cast<double>(in0[n]);
    const double xR = static_cast<double>(in1[n]);
    const double a = xL + s.kA * xR;
    const double b = xR + s.kB * xL;
    const __m128d filtered = path(_mm_set_pd(a, b));
    const double fa = _mm_cvtsd_f64(_mm_unpackhi_pd(filtered, filtered));
    const double fb = _mm_cvtsd_f64(filtered);
    double yA, yB;
    audio.delay.push(fa * g * s.f * s.lA, fb * g * s.f * s.lB, s.padding, &yA, &yB);
    if (feed) feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    if (writeOutput) {
      out1[n] = toOutput<kRoundToFloat, Sample>(s.dA * yA + yB);
      out0[n] = toOutput<kRoundToFloat, Sample>(s.dB * yB + yA);
    }
    updateMeter(meterLevel[0], std::fabs(yA));
    updateMeter(meterLevel[1], std::fabs(yB));
  }
  audio.currentGain = g;
}

template <bool kRoundToFloat, typename Sample>
Sample Plugin::toOutput(double v) {
  if constexpr (std::is_same_v<Sample, float>) {
    return static_cast<float>(v);
  } else if constexpr (kRoundToFloat) {
    return static_cast<double>(static_cast<float>(v));
  } else {
    return v;
  }
}
