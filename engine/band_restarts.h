// Bands that start afresh.  New coefficients take effect at the next
// sample, on the states the old ones left.  For a frequency, gain or Q
// change of the same shape that is how it should be; but when the shape a
// band sounds changes (switched on or off, another type, muted or heard
// again by Solo) or a program recall sets new values, the old states feed
// a different structure, and with poles near z = 1 that mismatch bursts
// far above the music.  Such a band starts from zero states in the set
// that changed, as a band that was never on does.
//
// The design side counts the restarts of each band and set in the units it
// hands over; the audio thread, taking a unit, zeroes the sections of every
// band and set whose count moved since the unit it ran before.  Counts
// rather than marks: a restart in a unit the audio thread never took still
// moves the count of the next.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/band_coefficients.h"
#include "engine/engine_parts.h"

struct BandRestarts {
  uint32_t count[kNumBandSets][kNumBands] = {};
};

// Design thread.
class BandRestartMarker {
 public:
  BandRestartMarker();

  // For the unit about to be handed over, from the inputs of its pass (the
  // band types, Solo and whether it applies a recalled program) and the
  // coefficient tables it is built from (one per stage of a band): a band
  // restarts in a set where the shape it sounds differs from the unit
  // before, and on a recall where any of its coefficients do.  Answers the
  // counts to hand over with the unit.
  const BandRestarts& mark(const DesignInputs& in, std::initializer_list<const CoefficientTables*> stages);

 private:
  static constexpr int kMaxStages = 2;
  BandRestarts counts_;
  // What the unit before ran: the shape each band sounded (its type step,
  // or -1 while it is off or muted) and its coefficients.
  int64_t shapes_[kNumBandSets][kNumBands];
  CoefficientTables stages_[kMaxStages];
};

// Audio thread.
class BandRestartApplier {
 public:
  // At the start of a call, with the unit taken for it: zeroes the sections
  // of the restarted bands and sets in each of the chains' states.
  void apply(const BandRestarts& restarts, std::initializer_list<BandStates*> chains);

 private:
  BandRestarts applied_;
};
