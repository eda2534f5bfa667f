// VeloraCove's processing member, for float and double buffers.  The plain
// path runs the band chain once per host sample and delays the result by 31
// samples in the frame's latency delay line, the output gain applied before
// the delay; the double-rate path interpolates the input to twice the host
// rate, runs the chain on the mid and the on-grid value and keeps the
// on-grid result, which is 31 samples old, and applies the output gain
// after it.  The plain path's double output is rounded to single
// precision, the double-rate path's is not.  Both meter the output values
// written, left and right.
//
// One path is heard; on a change of path the new one runs beside it and
// the output fades over (see CovePathSwitch).  The interpolation ring is
// fed by every member, so the double-rate path never starts from audio
// older than the switch; while the plain path does not run, the delay line
// is fed with the input as the Power-off member plays it, so a switch of
// Power never plays back audio from before the previous path ran.  Each
// path decodes a value as it was coded: the plain path by the coding that
// comes out of the delay line with it; the double-rate path by the coding
// of the call, its ring and states being coded anew at an LR<>MS switch.
// Audio thread only.
#pragma once

#include <emmintrin.h>

#include <algorithm>

#include "editions/cove/cove_design.h"
#include "editions/cove/cove_path_switch.h"
#include "engine/band_recoding.h"
#include "engine/chain_recovery.h"
#include "engine/fp_mode.h"
#include "engine/frame_block.h"
#include "engine/gain_glide.h"
#include "engine/member_frame.h"
#include "engine/resampler.h"

// Kept across calls; cleared by a flush.
struct alignas(16) CoveMemberState {
  // By path: each path's own band states.
  BandStates bands[2];
  // Only its interpolation ring is used.
  ResamplerState resampler;
  CovePathSwitch paths;
  // The coding the band states and the ring hold.
  Coding coding = Coding::kLeftRight;

  void clear() {
    for (BandStates& b : bands) b.clear();
    resampler.clear();
    paths.reset();
  }
  // Before a call codes its input `to`: after an LR<>MS switch the band
  // states of both paths and the ring coded anew (see band_recoding.h), so
  // that every value a chain takes, the double-rate path's mid values
  // around the switch included, is in the one coding.
  void codeAs(Coding to, const CoveDesign& design) {
    if (to == coding) return;
    for (CovePath path : {kCovePlain, kCoveTwiceRate}) {
      const CoveChainCoefficients& c = design.chains[path];
      recodeBands(bands[path], to, [&c](int b) { return lanesAlike(c.stage1[b]) && lanesAlike(c.stage2[b]); });
    }
    recodeRings(resampler, to, 0);
    coding = to;
  }
};

// The member's room for one block beside the frame's: the encoded input,
// each path's filtered pairs, the codings of the plain path's (as they come
// out of the delay line), its output values (left in lane 1, right in lane
// 0) and analyzer samples (while the analyzer is fed), and the values
// written.
struct CoveBlock {
  PairBlock<kFrameBlock> input, scratch, written;
  PairBlock<kFrameBlock> filtered[2], output[2];
  Coding codings[kFrameBlock], codingScratch[kFrameBlock];
  double analyzer[2][kFrameBlock];
};

namespace cove_members_detail {

// A value as a buffer of the type holds it, in the output form of a path.
template <typename Sample>
Sample toSample(double v, bool roundToFloat) {
  return roundToFloat ? MemberFrame::toOutput<true, Sample>(v) : MemberFrame::toOutput<false, Sample>(v);
}

// a + w·(b − a) in both lanes: a itself at w = 0, b itself at w = 1.
inline __m128d mix(__m128d a, __m128d b, double w) {
  if (w <= 0.0) return a;
  if (w >= 1.0) return b;
  return _mm_add_pd(a, _mm_mul_pd(_mm_set1_pd(w), _mm_sub_pd(b, a)));
}
inline double mix(double a, double b, double w) {
  if (w <= 0.0) return a;
  if (w >= 1.0) return b;
  return a + w * (b - a);
}

// The block's encoded input through the band chain of each path that runs:
// the double-rate path on the mid value (which only advances its states)
// and the on-grid value, the plain path on the input itself.  The
// interpolation ring takes every input value either way.
inline void filterBlock(CoveMemberState& m, CoveBlock& block, const CoveDesign& design,
                        const ResamplerTaps& taps, bool runsPlain, bool runsTwice, int64_t n) {
  const CoveChainCoefficients& plainChain = design.chains[kCovePlain];
  const CoveChainCoefficients& twiceChain = design.chains[kCoveTwiceRate];
  BandStates& plainBands = m.bands[kCovePlain];
  BandStates& twiceBands = m.bands[kCoveTwiceRate];
  ResamplerState& r = m.resampler;
  for (int64_t i = 0; i < n; ++i) {
    r.pushInterpolation(block.input.at[i]);
    if (runsTwice) {
      const __m128d* age = r.interpolationAges();
      runCoveChain(twiceChain, twiceBands, halfBandMid(age, taps.t2));
      block.filtered[kCoveTwiceRate].at[i] = runCoveChain(twiceChain, twiceBands, age[-31]);
    }
    if (runsPlain) block.filtered[kCovePlain].at[i] = runCoveChain(plainChain, plainBands, block.input.at[i]);
  }
  // The interpolation ring, the member's only ring, is looked at once for
  // both paths.
  const __m128d ringBad = r.nonFiniteLanes(0);
  const __m128d plainBad = runsPlain ? restartBadLanes(plainBands, ringBad) : ringBad;
  const __m128d twiceBad = runsTwice ? restartBadLanes(twiceBands, ringBad) : ringBad;
  const __m128d bad = _mm_or_pd(plainBad, twiceBad);
  if (anyLane(bad)) r.clearLanes(bad, 0);
}

// The pairs, coded as this call codes, scaled by each sample's gain, the
// M/S factor and the listen muting, then through the latency delay line
// with their codings (in `codings`, as they come out).
template <typename Sample>
void scaleAndDelay(FrameState& state, CoveBlock& block, const FrameSetup<Sample>& s, const double* gains,
                   __m128d* pairs, int64_t n) {
  const __m128d f = _mm_set1_pd(MemberFrame::factor(s.coding));
  const __m128d listen = _mm_set_pd(s.lA, s.lB);
  for (int64_t i = 0; i < n; ++i) {
    pairs[i] = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(pairs[i], _mm_set1_pd(gains[i])), f), listen);
    block.codings[i] = s.coding;
  }
  state.delay.pushBlock(pairs, block.codings, n, kCoveLatency, block.scratch.at, block.codingScratch);
}

// The plain path's output values and analyzer samples: the filtered pairs
// with gain, factor and muting, 31 samples late, decoded.
template <typename Sample>
void plainOutputs(FrameState& state, CoveBlock& block, const FrameSetup<Sample>& s, const double* gains,
                  int64_t n) {
  __m128d* y = block.filtered[kCovePlain].at;
  scaleAndDelay(state, block, s, gains, y, n);
  const Coding* codings = block.codings;
  for (int64_t i = 0; i < n; ++i) {
    const double yA = MemberFrame::laneA(y[i]), yB = MemberFrame::laneB(y[i]);
    block.output[kCovePlain].at[i] =
        _mm_set_pd(MemberFrame::left(codings[i], yA, yB), MemberFrame::right(codings[i], yA, yB));
    if (s.feed) block.analyzer[kCovePlain][i] = s.wA * yA + s.wB * yB;
  }
}

// The double-rate path's: the on-grid results (already 31 samples late,
// in the coding of the call) muted, decoded, then with factor and gain.
template <typename Sample>
void twiceRateOutputs(CoveBlock& block, const FrameSetup<Sample>& s, const double* gains, int64_t n) {
  const __m128d* filtered = block.filtered[kCoveTwiceRate].at;
  const double f = MemberFrame::factor(s.coding);
  for (int64_t i = 0; i < n; ++i) {
    const double a = s.lA * MemberFrame::laneA(filtered[i]);
    const double b = s.lB * MemberFrame::laneB(filtered[i]);
    block.output[kCoveTwiceRate].at[i] = _mm_set_pd((MemberFrame::left(s.coding, a, b) * f) * gains[i],
                                                    (MemberFrame::right(s.coding, a, b) * f) * gains[i]);
    if (s.feed) block.analyzer[kCoveTwiceRate][i] = (s.wA * a + s.wB * b) * f * gains[i];
  }
}

}  // namespace cove_members_detail

// One call of the Power-on member: the path the design chooses, or both
// while the switch changes between them.
template <typename Sample>
void runCove(CoveMemberState& m, CoveBlock& block, const CoveDesign& design,
             const ResamplerTaps& taps, MemberFrame& frame, Sample** inputs, Sample** outputs,
             int64_t frames) {
  using namespace cove_members_detail;
  ScopedFlushDenormals flushDenormals;
  FrameSetup<Sample> s;
  if (!frame.setUp(inputs, outputs, kCoveLatency, &s) || frames <= 0) return;
  const ParameterModel& params = frame.params();
  CovePathSwitch& paths = m.paths;
  if (paths.aim(design.path, design.warmUp, params.rate())) m.bands[design.path].clear();
  m.codeAs(s.coding, design);

  const double target = loadRelaxed(params.targetGain);
  const double smoothing = loadRelaxed(params.gainSmoothing);
  FrameState& state = frame.state();
  const bool writeOutput = state.located == -1;
  double* gains = state.block->gains;
  double g = frame.currentGain();

  for (int64_t at = 0; at < frames;) {
    const int64_t n = std::min(frames - at, kFrameBlock);
    const bool runsPlain = paths.runs(kCovePlain);
    const bool runsTwice = paths.runs(kCoveTwiceRate);
    MemberFrame::encode(s, at, n, block.input.at);
    filterBlock(m, block, design, taps, runsPlain, runsTwice, n);
    if (!glideBlock(g, target, smoothing, gains, n)) std::fill(gains, gains + n, g);
    if (runsPlain) {
      plainOutputs(state, block, s, gains, n);
    } else {
      // The input as the Power-off member would have it in the line.
      scaleAndDelay(state, block, s, gains, block.input.at, n);
    }
    if (runsTwice) twiceRateOutputs(block, s, gains, n);

    const CovePath heard = paths.heard();
    const CovePath incoming = paths.incoming();
    for (int64_t i = 0; i < n; ++i) {
      const double w = paths.weight(i);
      // The output form of the path heard, and of the incoming one as soon
      // as it has a share.
      const bool roundToFloat = (w > 0.0 ? incoming : heard) == kCovePlain;
      const __m128d o = mix(block.output[heard].at[i], block.output[incoming].at[i], w);
      const Sample o0 = toSample<Sample>(MemberFrame::laneA(o), roundToFloat);
      const Sample o1 = toSample<Sample>(MemberFrame::laneB(o), roundToFloat);
      if (s.feed)
        frame.feedAnalyzer(static_cast<float>(mix(block.analyzer[heard][i], block.analyzer[incoming][i], w)));
      if (writeOutput) {
        // Channel A's value stays when both outputs are one buffer.
        s.pins.out1[at + i] = o1;
        s.pins.out0[at + i] = o0;
      }
      block.written.at[i] = _mm_set_pd(static_cast<double>(o0), static_cast<double>(o1));
    }
    if (frame.meters().update(block.written.at, n) && writeOutput) MemberFrame::dropBadOutputs(s.pins, at, n);
    paths.advance(n);
    at += n;
  }
  frame.currentGain() = g;
}

// Before the Power-off member runs: the block's last input samples, encoded
// as the filtering members encode them, into the interpolation ring (read
// before the bypass may overwrite buffers the host shares).  No path is
// heard while it runs.
template <typename Sample>
void feedCoveHistory(CoveMemberState& m, CoveBlock& block, const CoveDesign& design, MemberFrame& frame,
                     Sample** inputs, Sample** outputs, int64_t frames) {
  FrameSetup<Sample> s;
  if (!frame.setUp(inputs, outputs, kCoveLatency, &s) || frames <= 0) return;
  m.paths.reset();
  m.codeAs(s.coding, design);
  const int64_t first = std::max<int64_t>(0, frames - kInterpolationRing);
  MemberFrame::encode(s, first, frames - first, block.input.at);
  for (int64_t i = 0; i < frames - first; ++i) m.resampler.pushInterpolation(block.input.at[i]);
}
