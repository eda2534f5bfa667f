// After each block of a band-chain member: a non-finite input would stay in
// the sections' states for good, and in the resampler rings around them for
// a while.  Zeroing only the values that went bad is not enough: the first
// section the bad sample reached keeps its last inputs (finite again) beside
// zeroed outputs, and a section with poles near z = 1 (a bass shelf, a low
// cut, a low peak) turns that mismatch into a burst far above the signal.
// So a channel whose states went bad starts afresh, as from a flush: every
// section and the resampler rings the member runs through are zeroed in its
// lane, the other channel's lane is left alone.  A clean block costs one
// look at the states and at those rings.
#pragma once

#include "engine/band_coefficients.h"
#include "engine/non_finite.h"
#include "engine/resampler.h"

// Zeroes every state of the lanes in which the chain's states went
// non-finite or `alsoBad` is set; answers those lanes.
inline __m128d restartBadLanes(BandStates& bands, __m128d alsoBad) {
  const __m128d bad = _mm_or_pd(bands.nonFiniteLanes(), alsoBad);
  if (anyLane(bad)) bands.clearLanes(bad);
  return bad;
}

// A chain at the host rate: it runs through no ring.
inline void recoverBandChain(BandStates& bands) { restartBadLanes(bands, _mm_setzero_pd()); }

// A chain between the resamplers, whose decimation ring has
// `decimationLength` slots.  The rings count too: with every band bypassed
// a bad sample reaches only them.
inline void recoverBandChain(BandStates& bands, ResamplerState& rings, int64_t decimationLength) {
  const __m128d bad = restartBadLanes(bands, rings.nonFiniteLanes(decimationLength));
  if (anyLane(bad)) rings.clearLanes(bad, decimationLength);
}
