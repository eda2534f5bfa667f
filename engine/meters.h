// The two peak meters (internal channels A and B): the audio thread raises
// them, the editor reads and zeroes them, without a lock.
#pragma once

#include <atomic>
#include <cmath>

struct Meters {
  std::atomic<float> level[2]{0.0f, 0.0f};

  // Rises to a new peak and never decays.
  void update(int channel, double magnitude) {
    std::atomic<float>& l = level[channel];
    const float m = l.load(std::memory_order_relaxed);
    const float d = static_cast<float>(static_cast<double>(m) - magnitude);
    l.store(static_cast<float>(magnitude + (static_cast<double>(d) + std::fabs(static_cast<double>(d))) / 2.0),
            std::memory_order_relaxed);
  }
  void get(float* first, float* second) const {
    *first = level[0].load(std::memory_order_relaxed);
    *second = level[1].load(std::memory_order_relaxed);
  }
  void reset() {
    level[0] = 0.0f;
    level[1] = 0.0f;
  }
};
