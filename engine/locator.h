// Locating a band: while a band is located (0..7; −1 for none) the output is
// the host input through a band-pass at that band's frequency, times the
// output gain, undelayed.  The filter is designed (under the coefficient
// lock) before a newly located band takes effect, and reaches the audio
// thread as one unit.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/locate_filter.h"
#include "engine/parameter_model.h"
#include "platform/triple_buffer.h"

class EngineLocks;
class MemberFrame;

class Locator {
 public:
  Locator(const ParameterModel& params, const EngineLocks& locks) : params_(params), locks_(locks) {}

  // --- editor and host threads ----------------------------------------------
  void locateFreq(int band);
  void setHuntingQ(float q);     // 0..1: Q 4.47 to 20
  void setHuntingGain(float g);  // 0..1: peak 0 dB to +24.08 dB
  float huntingQ() const { return huntingQ_.load(std::memory_order_relaxed); }
  float huntingGain() const { return huntingGain_.load(std::memory_order_relaxed); }
  int32_t locatedBand() const { return located_.load(std::memory_order_relaxed); }
  // Designs the filter anew for the located band (its frequency changed).
  void calcLocateFreqFlt();
  // Publishes the design for a band, or the identity for none; the caller
  // holds the coefficient lock (or is the constructor).
  void designLocate(int32_t band);

  // --- audio thread ------------------------------------------------------------
  // The located band for this call (its design published before it).
  int32_t acquireLocated() const { return located_.load(std::memory_order_acquire); }
  void clear() { state_.clear(); }
  // At the start of each call: whether the filter runs in it.  Back after
  // calls without it (no band located, or Power off), it starts from
  // silence rather than ring with the audio it had when it stopped.
  void beginCall(bool runs) {
    if (runs && !ran_) state_.clear();
    ran_ = runs;
  }
  // Host input through the filter, times the output gain, undelayed; no M/S
  // coding, listen muting, latency padding or meters.
  template <typename Sample>
  void processLocateFreq(MemberFrame& frame, Sample** inputs, Sample** outputs, int64_t frames);

 private:
  const ParameterModel& params_;
  const EngineLocks& locks_;
  std::atomic<int32_t> located_{-1};
  std::atomic<float> huntingQ_{0.5f};
  std::atomic<float> huntingGain_{0.5f};
  TripleBuffer<LocateCoefficients> handover_;
  LocateState state_{};
  bool ran_ = false;
};
