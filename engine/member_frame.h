// The frame every processing member shares: a setup made once per call
// (latency padding, connected pins, M/S coding, listen muting) and a
// per-sample sequence around the member's own filtering path.  A path turns
// one two-lane pair (lane 1 channel A, lane 0 channel B) into the filtered
// pair for one host sample.  Audio thread only.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <type_traits>

#include "dsp/analyzer/span_analyzer.h"
#include "engine/fp_mode.h"
#include "engine/frame_pins.h"
#include "engine/latency_delay_line.h"
#include "engine/meters.h"
#include "engine/parameter_model.h"
#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"

// What the frame keeps across calls.
struct FrameState {
  explicit FrameState(int64_t delayLineLength) : delay(delayLineLength) {}
  LatencyDelayLine delay;
  double currentGain = 1.0;
  // Read once per call: -1 when no band is located.
  int32_t located = -1;
};

template <typename Sample>
struct FrameSetup {
  int64_t padding;
  FramePins<Sample> pins;
  double kA, kB, f, dA, dB, lA, lB;
};

class MemberFrame {
 public:
  MemberFrame(const CPresetSystemEffect& effect, const ParameterModel& params, FrameState& state,
              Meters& meters, SPAN* span)
      : effect_(effect), params_(params), state_(state), meters_(meters), span_(span) {}

  // One call of a member: `padding` is the latency padding of its path.
  template <bool kRoundToFloat, typename Sample, typename Path>
  void run(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding, Path&& path);
  // The Power-off member: the input delayed by the padding.
  template <typename Sample>
  void bypass(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding);

  template <typename Sample>
  FramePins<Sample> connected(Sample** inputs, Sample** outputs) const {
    return connectedPins(effect_, inputs, outputs);
  }
  // The output gain one sample further on its glide towards the target.
  double glideGain(double g, double target, double smoothing) const {
    g = g + (target - g) * smoothing;
    return (g + 1e-30) - 1e-30;
  }
  double& currentGain() { return state_.currentGain; }
  const ParameterModel& params() const { return params_; }
  bool analyzerFeedEnabled() const {
    const CPresetSystemEditor* e = effect_.presetEditor();
    return span_ && params_.isOn(kSPAN) && e && e->isOpen();
  }
  void feedAnalyzer(float sample) { span_->run(sample); }

 private:
  template <typename Sample>
  bool setUp(Sample** inputs, Sample** outputs, int64_t padding, FrameSetup<Sample>* setup);
  template <bool kRoundToFloat, typename Sample>
  static Sample toOutput(double v);

  const CPresetSystemEffect& effect_;
  const ParameterModel& params_;
  FrameState& state_;
  Meters& meters_;
  SPAN* span_;
};

template <typename Sample>
bool MemberFrame::setUp(Sample** inputs, Sample** outputs, int64_t padding, FrameSetup<Sample>* s) {
  s->padding = state_.delay.clampPadding(padding);
  s->pins = connected(inputs, outputs);
  const FramePins<Sample>& p = s->pins;
  if (!p.valid()) return false;
  const bool midSide = params_.isOn(kLRMS) && p.in1 != p.in0 && p.out1 != p.out0;
  s->kA = midSide ? 1.0 : 0.0;
  s->kB = midSide ? -1.0 : 0.0;
  s->f = midSide ? 0.5 : 1.0;
  s->dA = midSide ? 1.0 : 0.0;
  s->dB = midSide ? -1.0 : 0.0;
  const int64_t listen = params_.step(kListen);
  s->lA = listen == 2 ? 0.0 : 1.0;
  s->lB = listen == 1 ? 0.0 : 1.0;
  return true;
}

template <bool kRoundToFloat, typename Sample, typename Path>
void MemberFrame::run(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding,
                      Path&& path) {
  ScopedFlushDenormals flushDenormals;
  FrameSetup<Sample> s;
  if (!setUp(inputs, outputs, padding, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;

  const double target = loadRelaxed(params_.targetGain);
  const double smoothing = loadRelaxed(params_.gainSmoothing);
  const bool writeOutput = state_.located == -1;
  const bool feed = writeOutput && analyzerFeedEnabled();
  const double wA = loadRelaxed(params_.analyzerWeight[0]);
  const double wB = loadRelaxed(params_.analyzerWeight[1]);
  double g = state_.currentGain;

  for (int64_t n = 0; n < frames; ++n) {
    g = glideGain(g, target, smoothing);
    const double xL = static_cast<double>(in0[n]);
    const double xR = static_cast<double>(in1[n]);
    const double a = xL + s.kA * xR;
    const double b = xR + s.kB * xL;
    const __m128d filtered = path(_mm_set_pd(a, b));
    const double fa = _mm_cvtsd_f64(_mm_unpackhi_pd(filtered, filtered));
    const double fb = _mm_cvtsd_f64(filtered);
    double yA, yB;
    state_.delay.push(fa * g * s.f * s.lA, fb * g * s.f * s.lB, s.padding, &yA, &yB);
    if (feed) feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    if (writeOutput) {
      out1[n] = toOutput<kRoundToFloat, Sample>(s.dA * yA + yB);
      out0[n] = toOutput<kRoundToFloat, Sample>(s.dB * yB + yA);
    }
    meters_.update(0, std::fabs(yA));
    meters_.update(1, std::fabs(yB));
  }
  state_.currentGain = g;
}

template <typename Sample>
void MemberFrame::bypass(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding) {
  FrameSetup<Sample> s;
  if (!setUp(inputs, outputs, padding, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;
  const bool feed = state_.located == -1 && analyzerFeedEnabled();
  const double wA = loadRelaxed(params_.analyzerWeight[0]);
  const double wB = loadRelaxed(params_.analyzerWeight[1]);
  for (int64_t n = 0; n < frames; ++n) {
    double yA, yB;
    state_.delay.push(static_cast<double>(in0[n]), static_cast<double>(in1[n]), s.padding, &yA,
                      &yB);
    if (feed) feedAnalyzer(static_cast<float>(wA * yA + wB * yB));
    out1[n] = static_cast<Sample>(yB);
    out0[n] = static_cast<Sample>(yA);
    meters_.update(0, std::fabs(yA));
    meters_.update(1, std::fabs(yB));
  }
}

template <bool kRoundToFloat, typename Sample>
Sample MemberFrame::toOutput(double v) {
  if constexpr (std::is_same_v<Sample, float>) {
    return static_cast<float>(v);
  } else if constexpr (kRoundToFloat) {
    return static_cast<double>(static_cast<float>(v));
  } else {
    return v;
  }
}
