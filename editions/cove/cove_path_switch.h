// A change between VeloraCove's two paths without a burst.  Each path has
// band states of its own, and a path that has not been running has nothing
// in them (and the plain path nothing of its own in its delay line): heard
// at once, its first samples would come out unequalized.  So the path asked
// for starts from empty states and runs beside the path heard, unheard,
// until its filters have settled on the signal (as long as its slowest
// bands take, and past the plain path's delay line); then the output fades from
// the old path's to the new one's with weights that sum to one, so no
// sample is louder than the louder of the two, and the old path stops.
// After the fade the output is the new path's own, bit for bit.
// Audio thread only.
#pragma once

#include <cstdint>

#include "editions/cove/cove_design.h"

class CovePathSwitch {
 public:
  // The longest the new path runs unheard (bands too narrow to settle by
  // then are faded in unsettled), and how long the fade lasts.
  static constexpr double kMaxWarmUpSeconds = 1.0;
  static constexpr double kFadeSeconds = 0.005;

  // On the design side: how many host samples a path with these bands runs
  // unheard before it fades in.
  static int64_t warmUpFor(const CoveChainCoefficients& chain, CovePath path, double hostRate);

  // After a flush or the Power-off member: no path is being heard, so the
  // next call takes the path asked for at once, from empty states (its
  // states hold the audio of the last time it ran).
  void reset() {
    settled_ = false;
    incoming_ = heard_;
  }
  // At the start of a call that processes: the path the designs ask for,
  // its warm-up (warmUpFor) and the host rate.  Answers true when `path`
  // starts to run, heard at once or beside the heard one (its states are to
  // be emptied).
  bool aim(CovePath path, int64_t warmUp, double hostRate);

  bool runs(CovePath path) const { return path == heard_ || path == incoming_; }
  bool changing() const { return incoming_ != heard_; }
  // The path heard, and the one coming in during a change (else the one
  // heard).
  CovePath heard() const { return heard_; }
  CovePath incoming() const { return incoming_; }
  // The share of the incoming path in sample i of the block about to run:
  // 0 while it warms up (and without a change), rising to 1 over the fade
  // and 1 after it.
  double weight(int64_t i) const;
  // After a block of n samples.
  void advance(int64_t n);

 private:
  bool settled_ = false;
  // A change is under way while the two differ.
  CovePath heard_ = kCovePlain;
  CovePath incoming_ = kCovePlain;
  // Samples since the incoming path started; the lengths in samples.
  int64_t elapsed_ = 0;
  int64_t warmUp_ = 0;
  int64_t fade_ = 1;
};
