// The blink of the listening jog side and of the soloed buttons: the phase
// flips once half a second has passed since the last flip, on the clock the
// editor's idle step passes in (milliseconds).
#pragma once

#include <cstdint>

class BlinkClock {
 public:
  // Flips the phase when 500 ms or more passed since the last flip; true
  // when it flipped.
  bool step(uint64_t now) {
    if (now - lastFlip < kHalfPeriodMs) return false;
    lastFlip = now;
    phase = 1 - phase;
    return true;
  }
  // Shows the lit phase at once; the next flip keeps its time.
  void light() { phase = 1; }
  int getPhase() const { return phase; }

 private:
  static constexpr uint64_t kHalfPeriodMs = 500;
  uint64_t lastFlip = 0;
  int phase = 0;
};
