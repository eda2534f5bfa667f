// What the host holds of each parameter, as far as the effect can tell: the
// value it read at load, then each value it set itself and each the effect
// told it of, the last one counting.  A value the effect changes without
// telling the host (LINK carrying a host's first-set write into the second
// set, a plain write from the window, a chunk) leaves the host's value
// behind until the effect tells it.  Any thread; never waits.
#pragma once

#include <array>
#include <atomic>

#include "presets/preset_record.h"
#include "sdk/vst/aeffect.h"

class HostRecord {
 public:
  void note(VstInt32 index, float value) {
    if (index >= 0 && index < kNumParams)
      values[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);
  }
  // Whether the host holds value for index (for an index outside 0..93,
  // which the host cannot hold, always).
  bool holds(VstInt32 index, float value) const {
    if (index < 0 || index >= kNumParams) return true;
    return values[static_cast<size_t>(index)].load(std::memory_order_relaxed) == value;
  }

 private:
  std::array<std::atomic<float>, kNumParams> values{};
};
