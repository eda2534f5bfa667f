// The frame every processing member shares: a setup made once per call
// (latency padding, connected pins, M/S coding, listen muting) and a
// sequence around the member's own filtering path, each step over a block
// of the call before the next: M/S coding, the path, output gain (with its
// glide), M/S factor and listen muting, latency padding, analyzer feed,
// outputs, meters (a block they find suspect has its bad outputs written
// as 0).  A path turns n two-lane pairs (lane 1 channel A, lane 0
// channel B) into the filtered pairs in place, in the coding of the call
// (it codes anew what it holds at an LR<>MS switch).  The pairs go through
// the latency padding with their codings, so each is decoded (and takes
// the M/S factor) as it was coded, the audio in the padding at a switch
// included.  Audio thread only.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "dsp/analyzer/span_analyzer.h"
#include "engine/coding.h"
#include "engine/fp_mode.h"
#include "engine/frame_block.h"
#include "engine/frame_pins.h"
#include "engine/gain_glide.h"
#include "engine/latency_delay_line.h"
#include "engine/meters.h"
#include "engine/non_finite.h"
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
  // A block's pairs and their codings, room for the delay line to copy
  // them, and the gain of each sample while it glides.
  struct Block {
    PairBlock<kFrameBlock> pairs, scratch;
    Coding codings[kFrameBlock], codingScratch[kFrameBlock];
    double gains[kFrameBlock];
  };
  std::unique_ptr<Block> block = std::make_unique<Block>();
};

template <typename Sample>
struct FrameSetup {
  int64_t padding;
  FramePins<Sample> pins;
  double kA, kB, lA, lB;
  // Without M/S the channels are not coded at all: the zero coefficients
  // would carry a non-finite sample of one channel into the other.
  bool midSide;
  Coding coding;
  // Whether the analyzer is fed this call, and the channels' weights.
  bool feed;
  double wA, wB;
};

class MemberFrame {
 public:
  MemberFrame(const CPresetSystemEffect& effect, const ParameterModel& params, FrameState& state,
              Meters& meters, SPAN* span)
      : effect_(effect), params_(params), state_(state), meters_(meters), span_(span) {}

  // One call of a member: `padding` is the latency padding of its path,
  // which `path(pairs, n, coding)` runs over n pairs coded `coding` in
  // place.  The meters follow the internal channels, or with kMeterOutputs
  // the output values written (left and right, also while M/S is in
  // effect).
  template <bool kRoundToFloat, bool kMeterOutputs = false, typename Sample, typename Path>
  void run(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding, Path&& path);
  // The Power-off member: the input delayed by the padding.
  template <typename Sample>
  void bypass(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding);

  template <typename Sample>
  FramePins<Sample> connected(Sample** inputs, Sample** outputs) const {
    return connectedPins(effect_, inputs, outputs);
  }
  double& currentGain() { return state_.currentGain; }
  const ParameterModel& params() const { return params_; }
  bool analyzerFeedEnabled() const {
    const CPresetSystemEditor* e = effect_.presetEditor();
    return span_ && params_.isOn(kSPAN) && e && e->isOpen();
  }
  void feedAnalyzer(float sample) { span_->run(sample); }

  // The pieces a member with its own per-sample sequence runs with: the
  // call setup (false when there is nothing to run on), the state kept
  // across calls and the meters.
  template <typename Sample>
  bool setUp(Sample** inputs, Sample** outputs, int64_t padding, FrameSetup<Sample>* setup);
  FrameState& state() { return state_; }
  Meters& meters() { return meters_; }
  // Input samples at..at + n − 1 as M/S-encoded pairs: a = xL + kA·xR in
  // lane 1, b = xR + kB·xL in lane 0 (a = xL, b = xR without M/S).
  template <typename Sample>
  static void encode(const FrameSetup<Sample>& s, int64_t at, int64_t n, __m128d* pairs);
  // The left (yA − yB) and right (yA + yB) output of a delayed pair coded
  // M/S, the lanes themselves of one coded LR; and the factor a pair takes
  // when it leaves the path.
  static double left(Coding c, double yA, double yB) { return c == Coding::kMidSide ? yA - yB : yA; }
  static double right(Coding c, double yA, double yB) { return c == Coding::kMidSide ? yA + yB : yB; }
  static double factor(Coding c) { return c == Coding::kMidSide ? 0.5 : 1.0; }
  static double laneA(__m128d pair) { return _mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair)); }
  static double laneB(__m128d pair) { return _mm_cvtsd_f64(pair); }
  // An output value as a buffer of the type holds it: double buffers get it
  // rounded to single precision with kRoundToFloat.
  template <bool kRoundToFloat, typename Sample>
  static Sample toOutput(double v);
  // Where the meters found a block suspect (Meters::update): its output
  // samples at..at + n − 1 that are not finite, or beyond the float range,
  // are written as 0, so that no bad sample reaches the host.  A clean
  // block never gets here (kept out of line, away from the hot loops).
  template <typename Sample>
  [[gnu::cold, gnu::noinline]] static void dropBadOutputs(const FramePins<Sample>& pins, int64_t at, int64_t n) {
    dropNonFinite(pins.out0 + at, n);
    if (pins.out1 != pins.out0) dropNonFinite(pins.out1 + at, n);
  }

 private:
  // The block's pairs and codings through the delay line, to the analyzer
  // and to `write(i, yA, yB, coding)` (when the call writes outputs).
  template <typename Sample, typename Write>
  void finishBlock(const FrameSetup<Sample>& s, int64_t n, bool writeOutput, Write&& write);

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
  s->midSide = midSide;
  s->coding = midSide ? Coding::kMidSide : Coding::kLeftRight;
  s->kA = midSide ? 1.0 : 0.0;
  s->kB = midSide ? -1.0 : 0.0;
  const int64_t listen = params_.step(kListen);
  s->lA = listen == 2 ? 0.0 : 1.0;
  s->lB = listen == 1 ? 0.0 : 1.0;
  s->feed = state_.located == -1 && analyzerFeedEnabled();
  s->wA = loadRelaxed(params_.analyzerWeight[0]);
  s->wB = loadRelaxed(params_.analyzerWeight[1]);
  return true;
}

template <typename Sample>
void MemberFrame::encode(const FrameSetup<Sample>& s, int64_t at, int64_t n, __m128d* pairs) {
  const __m128d coding = _mm_set_pd(s.kA, s.kB);
  for (int64_t i = 0; i < n; ++i) {
    const __m128d x = _mm_set_pd(static_cast<double>(s.pins.in0[at + i]), static_cast<double>(s.pins.in1[at + i]));
    pairs[i] = s.midSide ? _mm_add_pd(x, _mm_mul_pd(coding, _mm_shuffle_pd(x, x, 1))) : x;
  }
}

template <bool kRoundToFloat, bool kMeterOutputs, typename Sample, typename Path>
void MemberFrame::run(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding, Path&& path) {
  ScopedFlushDenormals flushDenormals;
  FrameSetup<Sample> s;
  if (!setUp(inputs, outputs, padding, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;

  const double target = loadRelaxed(params_.targetGain);
  const double smoothing = loadRelaxed(params_.gainSmoothing);
  const bool writeOutput = state_.located == -1;
  // Lane by lane what each sample goes through after the path:
  // filtered·g·f·l, with the factor f of the call's coding.
  const __m128d f = _mm_set1_pd(factor(s.coding));
  const __m128d listen = _mm_set_pd(s.lA, s.lB);
  __m128d* pairs = state_.block->pairs.at;
  Coding* codings = state_.block->codings;
  double* gains = state_.block->gains;
  double g = state_.currentGain;

  for (int64_t at = 0; at < frames;) {
    const int64_t n = std::min(frames - at, kFrameBlock);
    encode(s, at, n, pairs);
    path(pairs, n, s.coding);
    std::fill(codings, codings + n, s.coding);
    if (glideBlock(g, target, smoothing, gains, n)) {
      for (int64_t i = 0; i < n; ++i)
        pairs[i] = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(pairs[i], _mm_set1_pd(gains[i])), f), listen);
    } else {
      const __m128d gain = _mm_set1_pd(g);
      for (int64_t i = 0; i < n; ++i) pairs[i] = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(pairs[i], gain), f), listen);
    }
    finishBlock(s, n, writeOutput,
                [out0 = out0 + at, out1 = out1 + at](int64_t i, double yA, double yB, Coding c) {
                  // Channel A's value stays when both outputs are one buffer.
                  out1[i] = toOutput<kRoundToFloat, Sample>(right(c, yA, yB));
                  out0[i] = toOutput<kRoundToFloat, Sample>(left(c, yA, yB));
                });
    bool suspect;
    if constexpr (kMeterOutputs) {
      __m128d* written = state_.block->scratch.at;
      for (int64_t i = 0; i < n; ++i) {
        const double yA = laneA(pairs[i]), yB = laneB(pairs[i]);
        written[i] = _mm_set_pd(static_cast<double>(toOutput<kRoundToFloat, Sample>(left(codings[i], yA, yB))),
                                static_cast<double>(toOutput<kRoundToFloat, Sample>(right(codings[i], yA, yB))));
      }
      suspect = meters_.update(written, n);
    } else {
      suspect = meters_.update(pairs, n);
    }
    if (suspect && writeOutput) dropBadOutputs(s.pins, at, n);
    at += n;
  }
  state_.currentGain = g;
}

template <typename Sample>
void MemberFrame::bypass(Sample** inputs, Sample** outputs, int64_t frames, int64_t padding) {
  FrameSetup<Sample> s;
  if (!setUp(inputs, outputs, padding, &s) || frames <= 0) return;
  const auto [in0, in1, out0, out1] = s.pins;
  __m128d* pairs = state_.block->pairs.at;
  for (int64_t at = 0; at < frames;) {
    const int64_t n = std::min(frames - at, kFrameBlock);
    for (int64_t i = 0; i < n; ++i)
      pairs[i] = _mm_set_pd(static_cast<double>(in0[at + i]), static_cast<double>(in1[at + i]));
    // The input as it is, through no path; what a filtering member left in
    // the padding still comes out decoded.
    std::fill(state_.block->codings, state_.block->codings + n, Coding::kLeftRight);
    finishBlock(s, n, true, [out0 = out0 + at, out1 = out1 + at](int64_t i, double yA, double yB, Coding c) {
      out1[i] = static_cast<Sample>(right(c, yA, yB));
      out0[i] = static_cast<Sample>(left(c, yA, yB));
    });
    if (meters_.update(pairs, n)) dropBadOutputs(s.pins, at, n);
    at += n;
  }
}

template <typename Sample, typename Write>
void MemberFrame::finishBlock(const FrameSetup<Sample>& s, int64_t n, bool writeOutput, Write&& write) {
  __m128d* pairs = state_.block->pairs.at;
  Coding* codings = state_.block->codings;
  state_.delay.pushBlock(pairs, codings, n, s.padding, state_.block->scratch.at, state_.block->codingScratch);
  if (s.feed)
    for (int64_t i = 0; i < n; ++i) feedAnalyzer(static_cast<float>(s.wA * laneA(pairs[i]) + s.wB * laneB(pairs[i])));
  if (writeOutput)
    for (int64_t i = 0; i < n; ++i) write(i, laneA(pairs[i]), laneB(pairs[i]), codings[i]);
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
