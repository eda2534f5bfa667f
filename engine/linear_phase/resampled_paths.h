// The filtering paths of the members that run a filter stage at another
// rate than the host rate, for one host sample each.  A stage takes one
// two-lane value and returns one (the band chain, or an FIR stage); the
// paths own the resampling around it.  UpsampledIIR's path has a block
// form too, whose stage runs over all the values between the resamplers.
#pragma once

#include <emmintrin.h>

#include "engine/resampler.h"

// Twice the host rate: x2 interpolation, the stage on the mid and on the
// on-grid value, x2 decimation.  kAdvanceFirst selects the decimation form
// of UpsampledIIR (advance, then write; centre age 64), otherwise that of
// Upsampled (write, then advance; centre age 63).  Own delay 31 host
// samples plus 32 (UpsampledIIR) or 31.5 (Upsampled) plus half the stage's.
template <bool kAdvanceFirst, typename Stage>
inline __m128d twiceRatePath(ResamplerState& r, const ResamplerTaps& t, Stage&& stage, __m128d v) {
  constexpr int64_t kRing = kUpsampledDecimationRing;
  r.pushInterpolation(v);
  const __m128d* in = r.interpolationAges();
  const __m128d mid = halfBandMid(in, t.t2);
  const __m128d onGrid = in[-31];
  __m128d sum;
  if constexpr (kAdvanceFirst) {
    r.advanceAndPushDecimation(stage(mid), kRing);
    r.advanceAndPushDecimation(stage(onGrid), kRing);
    sum = halfBandDecimation(r.decimationAgesAtPosition(kRing), t.t2, 1);
  } else {
    r.pushDecimation(stage(mid), kRing);
    r.pushDecimation(stage(onGrid), kRing);
    sum = halfBandDecimation(r.decimationAgesBeforePosition(kRing), t.t2, 0);
  }
  return _mm_mul_pd(sum, _mm_set1_pd(0.5));
}

// twiceRatePath<true> over a block of n host values in place: the
// interpolation for every value, the stage over the 2n values between
// (`between` holds them), then the decimation.  The resamplers' rings are
// apart, so the results are those of n calls of twiceRatePath<true>.
template <typename BlockStage>
inline void twiceRateBlock(ResamplerState& r, const ResamplerTaps& t, BlockStage&& stage,
                           __m128d* values, int64_t n, __m128d* between) {
  constexpr int64_t kRing = kUpsampledDecimationRing;
  for (int64_t i = 0; i < n; ++i) {
    r.pushInterpolation(values[i]);
    const __m128d* in = r.interpolationAges();
    between[2 * i] = halfBandMid(in, t.t2);
    between[2 * i + 1] = in[-31];
  }
  stage(between, 2 * n);
  for (int64_t i = 0; i < n; ++i) {
    r.advanceAndPushDecimation(between[2 * i], kRing);
    r.advanceAndPushDecimation(between[2 * i + 1], kRing);
    const __m128d sum = halfBandDecimation(r.decimationAgesAtPosition(kRing), t.t2, 1);
    values[i] = _mm_mul_pd(sum, _mm_set1_pd(0.5));
  }
}

// Half the host rate: x2 decimation, the stage on phase-0 host samples, x2
// interpolation of its output (the mid value on phase 0, the on-grid value
// on phase 1).  Own delay 63 + 2·(the stage's) + 63 host samples.
template <typename Stage>
inline __m128d halfRatePath(ResamplerState& r, const ResamplerTaps& t, Stage&& stage, __m128d v) {
  constexpr int64_t kRing = kDownsampled2DecimationRing;
  r.pushDecimation(v, kRing);
  __m128d y;
  if (r.phase == 0) {
    // Twice the signal: the halving below covers both phases.
    const __m128d u = halfBandDecimation(r.decimationAgesBeforePosition(kRing), t.t2, 0);
    r.pushInterpolation(stage(u));
    y = halfBandMid(r.interpolationAges(), t.t2);
    r.phase = 1;
  } else {
    // A phase of 2 or 3 left by the quarter-rate member acts as 1.
    y = r.interpolationAges()[-31];
    r.phase = 0;
  }
  return _mm_mul_pd(y, _mm_set1_pd(0.5));
}

// A quarter of the host rate: x4 decimation, the stage on phase-0 host
// samples, x4 interpolation of its output for each phase.  Own delay
// 127 + 4·(the stage's) + 128 host samples.
template <typename Stage>
inline __m128d quarterRatePath(ResamplerState& r, const ResamplerTaps& t, Stage&& stage, __m128d v) {
  constexpr int64_t kRing = kDownsampled4DecimationRing;
  r.pushDecimation(v, kRing);
  const int64_t p = r.phase;
  __m128d y;
  if (p == 0) {
    const __m128d u = quarterBandDecimation(r.decimationAgesBeforePosition(kRing), t.t4);
    r.pushInterpolation(stage(u));
    y = r.interpolationAges()[-32];
  } else {
    y = quarterBandInterpolation(r.interpolationAges(), t.t4, static_cast<int>(p));
  }
  r.phase = p >= 3 ? 0 : p + 1;
  return y;
}

// The four ways a member runs its stage at another rate, with the length of
// the decimation ring each keeps.
enum class Resampling : int {
  kTwiceIIR,  // UpsampledIIR
  kTwice,     // Upsampled
  kHalf,      // Downsampled2
  kQuarter,   // Downsampled4
};

constexpr int64_t decimationRingOf(Resampling resampling) {
  switch (resampling) {
    case Resampling::kTwiceIIR:
    case Resampling::kTwice:
      return kUpsampledDecimationRing;
    case Resampling::kHalf:
      return kDownsampled2DecimationRing;
    case Resampling::kQuarter:
      break;
  }
  return kDownsampled4DecimationRing;
}

template <Resampling kResampling, typename Stage>
inline __m128d resampledPath(ResamplerState& r, const ResamplerTaps& t, Stage&& stage, __m128d v) {
  if constexpr (kResampling == Resampling::kTwiceIIR)
    return twiceRatePath<true>(r, t, stage, v);
  else if constexpr (kResampling == Resampling::kTwice)
    return twiceRatePath<false>(r, t, stage, v);
  else if constexpr (kResampling == Resampling::kHalf)
    return halfRatePath(r, t, stage, v);
  else
    return quarterRatePath(r, t, stage, v);
}
