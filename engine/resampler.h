// The rings of the half-band and quarter-band resamplers and the sums over
// them.  Both internal channels share every operation (lane 1 channel A,
// lane 0 channel B).
//
// The interpolation ring holds the history of the signal being interpolated
// (64 values, at the lower rate); the decimation ring that of the signal
// being decimated, 129, 127 or 255 values by member.  Every ring keeps a
// mirror copy of its slots right behind them, so that the last L values
// always lie in one run: with the newest value in slot n, the value of age k
// (written k writes before the newest) is at index n + L − k.  The sums
// below take a pointer to age 0 and read age k at [−k].
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/non_finite.h"
#include "engine/resampler_taps.h"

inline constexpr int64_t kInterpolationRing = 64;
inline constexpr int64_t kUpsampledDecimationRing = 129;
inline constexpr int64_t kDownsampled2DecimationRing = 127;
inline constexpr int64_t kDownsampled4DecimationRing = 255;

struct alignas(16) ResamplerState {
  __m128d interpolation[2 * kInterpolationRing];
  __m128d decimation[2 * kDownsampled4DecimationRing];
  // The slot the next interpolation value goes to.
  int64_t interpolationPosition;
  // The slot of the newest value (UpsampledIIR) or of the next one (the
  // other members): each member keeps the convention of its decimation form.
  int64_t decimationPosition;
  // The host sample within a group of 2 or 4 (downsampling members).
  int64_t phase;
  // The ring length the mirror copy of the decimation ring was laid for.
  int64_t mirroredLength;

  void clear() {
    for (__m128d& v : interpolation) v = _mm_setzero_pd();
    for (__m128d& v : decimation) v = _mm_setzero_pd();
    interpolationPosition = 0;
    decimationPosition = 0;
    phase = 0;
    mirroredLength = 0;
  }
  // All ones in each lane (channel) with a non-finite value in the rings a
  // member runs through: the interpolation ring and a decimation ring of
  // `decimationLength` slots (0 for none).  Their mirror copies hold the
  // same values, so the slots alone tell.
  __m128d nonFiniteLanes(int64_t decimationLength) const {
    return _mm_or_pd(::nonFiniteLanes(interpolation, kInterpolationRing),
                     ::nonFiniteLanes(decimation, decimationLength));
  }
  // Zeroes those rings (mirror copies included) in the given lanes; the
  // positions and the phase, which both lanes share, stay.
  void clearLanes(__m128d lanes, int64_t decimationLength) {
    ::clearLanes(interpolation, 2 * kInterpolationRing, lanes);
    ::clearLanes(decimation, 2 * decimationLength, lanes);
  }

  // At the start of a call of a member whose decimation ring has `length`
  // slots: a member that ran before may have left a longer ring (the host
  // changed the rate without a suspend); its position starts again at 0 and
  // the mirror copy is laid anew for the new length.
  void beginCall(int64_t length) {
    if (interpolationPosition < 0 || interpolationPosition >= kInterpolationRing)
      interpolationPosition = 0;
    if (phase < 0 || phase > 3) phase = 0;
    if (decimationPosition < 0 || decimationPosition >= length) decimationPosition = 0;
    if (mirroredLength != length) {
      for (int64_t j = 0; j < length; ++j) decimation[j + length] = decimation[j];
      mirroredLength = length;
    }
  }

  // Writes the next value to be interpolated, then advances.
  void pushInterpolation(__m128d v) {
    const int64_t i = interpolationPosition;
    interpolation[i] = v;
    interpolation[i + kInterpolationRing] = v;
    interpolationPosition = i + 1 >= kInterpolationRing ? 0 : i + 1;
  }
  const __m128d* interpolationAges() const {
    const int64_t newest = interpolationPosition == 0 ? kInterpolationRing - 1 : interpolationPosition - 1;
    return interpolation + newest + kInterpolationRing;
  }

  // UpsampledIIR's form: advance, then write; the position is the newest slot.
  void advanceAndPushDecimation(__m128d v, int64_t length) {
    const int64_t i = decimationPosition + 1 >= length ? 0 : decimationPosition + 1;
    decimation[i] = v;
    decimation[i + length] = v;
    decimationPosition = i;
  }
  const __m128d* decimationAgesAtPosition(int64_t length) const {
    return decimation + decimationPosition + length;
  }

  // The other members' form: write, then advance.
  void pushDecimation(__m128d v, int64_t length) {
    const int64_t i = decimationPosition;
    decimation[i] = v;
    decimation[i + length] = v;
    decimationPosition = i + 1 >= length ? 0 : i + 1;
  }
  const __m128d* decimationAgesBeforePosition(int64_t length) const {
    const int64_t newest = decimationPosition == 0 ? length - 1 : decimationPosition - 1;
    return decimation + newest + length;
  }
};

// x2 interpolation: the value halfway between ages 31 and 32 of the ring
// (31.5 input samples back).  The on-grid value that follows it is age 31.
inline __m128d halfBandMid(const __m128d* age, const __m128d* t2) {
  __m128d acc = _mm_setzero_pd();
  for (int k = 0; k < kHalfBandTaps; ++k)
    acc = _mm_add_pd(acc, _mm_mul_pd(_mm_add_pd(age[-k], age[k - 63]), t2[k]));
  return acc;
}

// x2 decimation: the half-band sum centred on age first + 63, pairing ages
// first + 2k and first + 126 − 2k; twice the filtered signal.
inline __m128d halfBandDecimation(const __m128d* age, const __m128d* t2, int first) {
  __m128d acc = _mm_setzero_pd();
  for (int k = 0; k < kHalfBandTaps; ++k)
    acc = _mm_add_pd(
        acc, _mm_mul_pd(_mm_add_pd(age[-(first + 2 * k)], age[-(first + 126 - 2 * k)]), t2[k]));
  return _mm_add_pd(acc, age[-(first + 63)]);
}

// x4 decimation: the quarter-band filter centred on age 127, every age with
// its own tap (age 127 − d pairs with age 127 + d), so that content above
// the new Nyquist frequency is removed rather than folded down.
inline __m128d quarterBandDecimation(const __m128d* age, const __m128d* t4) {
  __m128d acc = _mm_setzero_pd();
  for (int k = 0; k < 32; ++k) {
    for (int r = 0; r < 3; ++r) {
      const int a = 4 * k + r;
      acc = _mm_add_pd(acc, _mm_mul_pd(_mm_add_pd(age[-a], age[-(254 - a)]), t4[3 * k + r]));
    }
  }
  acc = _mm_add_pd(acc, age[-127]);
  return _mm_mul_pd(acc, _mm_set1_pd(0.25));
}

// x4 interpolation for host phase p (1 to 3) after the newest value was
// written on phase 0: the signal 32 − p/4 input samples back.  Phase 0 is
// age 32 itself.
inline __m128d quarterBandInterpolation(const __m128d* age, const __m128d* t4, int p) {
  __m128d acc = _mm_setzero_pd();
  for (int k = 0; k < 32; ++k) acc = _mm_add_pd(acc, _mm_mul_pd(age[-k], t4[p - 1 + 3 * k]));
  for (int k = 0; k < 32; ++k) acc = _mm_add_pd(acc, _mm_mul_pd(age[-(32 + k)], t4[96 - p - 3 * k]));
  return acc;
}
