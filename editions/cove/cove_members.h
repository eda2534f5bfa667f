// VeloraCove's processing members, for float and double buffers.  The
// plain member runs the band chain once per host sample in the frame and
// delays the result by 31 samples in the frame's latency delay line; the
// double-rate member interpolates the input to twice the host rate, runs the
// chain on the mid and the on-grid value and keeps the on-grid result,
// which is 31 samples old, and applies the output gain after it.  Both
// meter the output values written, left and right.
//
// Both structures a path reads from are kept fed by every path: the plain
// and the Power-off members also write the interpolation ring, and the
// double-rate member writes the delay line with its (unfiltered) input, so
// a switch of path or of Power never plays back audio from before the
// previous path ran.  Audio thread only.
#pragma once

#include <emmintrin.h>

#include <algorithm>

#include "editions/cove/cove_design.h"
#include "engine/chain_recovery.h"
#include "engine/fp_mode.h"
#include "engine/frame_block.h"
#include "engine/gain_glide.h"
#include "engine/member_frame.h"
#include "engine/resampler.h"

// Kept across calls, shared by both paths; cleared by a flush.
struct alignas(16) CoveMemberState {
  BandStates bands;
  // Only its interpolation ring is used.
  ResamplerState resampler;

  void clear() {
    bands.clear();
    resampler.clear();
  }
};

// The double-rate member's room for one block beside the frame's.
struct CoveBlock {
  PairBlock<kFrameBlock> input, scratch, written;
};

// The band chain at the host rate, then the frame's gain, delay line and
// outputs; every output sample rounded to single precision.
template <typename Sample>
void runCovePlain(CoveMemberState& m, const CoveChainCoefficients& chain, MemberFrame& frame,
                  Sample** inputs, Sample** outputs, int64_t frames) {
  frame.run</*kRoundToFloat=*/true, /*kMeterOutputs=*/true>(
      inputs, outputs, frames, kCoveLatency, [&](__m128d* pairs, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
          m.resampler.pushInterpolation(pairs[i]);
          pairs[i] = runCoveChain(chain, m.bands, pairs[i]);
        }
        recoverBandChain(m.bands, m.resampler);
      });
}

// The band chain at twice the host rate on the interpolated input: the mid
// value advances the states, the on-grid value (31 samples old) is the
// output.  Float buffers round the output, double buffers keep it.
template <typename Sample>
void runCoveTwiceRate(CoveMemberState& m, CoveBlock& block, const CoveChainCoefficients& chain,
                      const ResamplerTaps& taps, MemberFrame& frame, Sample** inputs,
                      Sample** outputs, int64_t frames) {
  ScopedFlushDenormals flushDenormals;
  FrameSetup<Sample> s;
  if (!frame.setUp(inputs, outputs, kCoveLatency, &s) || frames <= 0) return;
  const ParameterModel& params = frame.params();
  const double target = loadRelaxed(params.targetGain);
  const double smoothing = loadRelaxed(params.gainSmoothing);
  FrameState& state = frame.state();
  const bool writeOutput = state.located == -1;
  __m128d* filtered = state.block->pairs.at;
  double* gains = state.block->gains;
  __m128d* input = block.input.at;
  ResamplerState& r = m.resampler;
  double g = frame.currentGain();

  for (int64_t at = 0; at < frames;) {
    const int64_t n = std::min(frames - at, kFrameBlock);
    MemberFrame::encode(s, at, n, input);
    for (int64_t i = 0; i < n; ++i) {
      r.pushInterpolation(input[i]);
      const __m128d* age = r.interpolationAges();
      runCoveChain(chain, m.bands, halfBandMid(age, taps.t2));
      filtered[i] = runCoveChain(chain, m.bands, age[-31]);
    }
    recoverBandChain(m.bands, m.resampler);
    if (!glideBlock(g, target, smoothing, gains, n)) std::fill(gains, gains + n, g);
    // What the plain member would have in its line, had it run.
    for (int64_t i = 0; i < n; ++i)
      input[i] = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(input[i], _mm_set1_pd(gains[i])), _mm_set1_pd(s.f)),
                            _mm_set_pd(s.lA, s.lB));
    state.delay.pushBlock(input, n, kCoveLatency, block.scratch.at);

    for (int64_t i = 0; i < n; ++i) {
      const double a = s.lA * MemberFrame::laneA(filtered[i]);
      const double b = s.lB * MemberFrame::laneB(filtered[i]);
      if (s.feed) frame.feedAnalyzer(static_cast<float>((s.wA * a + s.wB * b) * s.f * gains[i]));
      const Sample o0 = static_cast<Sample>((MemberFrame::left(s, a, b) * s.f) * gains[i]);
      const Sample o1 = static_cast<Sample>((MemberFrame::right(s, a, b) * s.f) * gains[i]);
      if (writeOutput) {
        // Channel A's value stays when both outputs are one buffer.
        s.pins.out1[at + i] = o1;
        s.pins.out0[at + i] = o0;
      }
      block.written.at[i] = _mm_set_pd(static_cast<double>(o0), static_cast<double>(o1));
    }
    frame.meters().update(block.written.at, n);
    at += n;
  }
  frame.currentGain() = g;
}

// Before the Power-off member runs: the block's last input samples, encoded
// as the filtering members encode them, into the interpolation ring (read
// before the bypass may overwrite buffers the host shares).
template <typename Sample>
void feedCoveHistory(CoveMemberState& m, CoveBlock& block, MemberFrame& frame, Sample** inputs,
                     Sample** outputs, int64_t frames) {
  FrameSetup<Sample> s;
  if (!frame.setUp(inputs, outputs, kCoveLatency, &s) || frames <= 0) return;
  const int64_t first = std::max<int64_t>(0, frames - kInterpolationRing);
  MemberFrame::encode(s, first, frames - first, block.input.at);
  for (int64_t i = 0; i < frames - first; ++i) m.resampler.pushInterpolation(block.input.at[i]);
}
