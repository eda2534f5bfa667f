/*
 * The marker keeps the shapes and coefficients of the unit handed over before and moves a
 * per-band, per-set counter on each restart. The applier keeps the counts it last acted on and
 * zeroes the sections whose count differs. The two meet only through the BandRestarts value handed
 * over with a unit.
 */
#include "engine/band_restarts.h"

namespace {

// What a band sounds: its type step, or -1 for the identity (off, or
// muted by Solo).
int64_t soundedShape(const DesignInputs& in, int set, int band) {
  const int64_t type = in.types[set][band];
  // Muted is treated like off, so Solo muting or unmuting a band counts as a change of shape.
  return type >= kFirstBypass || in.muted(band) ? -1 : type;
}

}  // namespace

BandRestartMarker::BandRestartMarker() {
  // As the engine starts: every band off, every section the identity.
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) {
      shapes_[set][b] = -1;
      for (CoefficientTables& t : stages_) t.setSection(set, b, kIdentitySection);
    }
}

const BandRestarts& BandRestartMarker::mark(const DesignInputs& in,
                                            std::initializer_list<const CoefficientTables*> stages) {
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) {
      const int64_t shape = soundedShape(in, set, b);
      bool restart = shape != shapes_[set][b];
      shapes_[set][b] = shape;
      int s = 0;
      for (const CoefficientTables* t : stages) {
        // Only the first two tables are compared and remembered; any further ones are ignored.
        if (s == kMaxStages) break;
        const BiquadCoefficients now = t->section(set, b);
        // Coefficients are compared only on a recall; a change of shape restarts the band whatever
        // its coefficients.
        restart = restart || (in.recall && now != stages_[s].section(set, b));
        stages_[s++].setSection(set, b, now);
      }
      // Only whether the count differs from the applied one matters, so an unsigned wrap does not
      // stop a restart from being seen.
      if (restart) ++counts_.count[set][b];
    }
  return counts_;
}

void BandRestartApplier::apply(const BandRestarts& restarts,
                               std::initializer_list<BandStates*> chains) {
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) {
      // For example, with a count of 3 against 2 applied, the band is zeroed once and then
      // recorded as 3.
      if (restarts.count[set][b] == applied_.count[set][b]) continue;
      applied_.count[set][b] = restarts.count[set][b];
      // laneOfSet limits the zeroing to the lane of the set that changed, lane 1 for the first
      // set.
      for (BandStates* s : chains) s->clearBand(b, laneOfSet(set));
    }
}
