// After each block of a band-chain member: a non-finite input would stay in
// the sections' states for good, and in the resampler rings around them for
// a while.  Zeroing only the values that went bad is not enough: the first
// section the bad sample reached keeps its last inputs (finite again) beside
// zeroed outputs, and a section with poles near z = 1 (a bass shelf, a low
// cut, a low peak) turns that mismatch into a burst far above the signal.
// So a channel whose states went bad starts afresh, as from a flush: every
// section and both resampler rings in its lane are zeroed, the other
// channel's lane is left alone.  A clean block costs one look at the
// states and the rings.
#pragma once

#include "engine/band_coefficients.h"
#include "engine/non_finite.h"
#include "engine/resampler.h"

inline void recoverBandChain(BandStates& bands, ResamplerState& rings) {
  // The rings count too: with every band bypassed a bad sample reaches
  // only them.
  const __m128d bad = _mm_or_pd(bands.nonFiniteLanes(), rings.nonFiniteLanes());
  if (!anyLane(bad)) return;
  bands.clearLanes(bad);
  rings.clearLanes(bad);
}
