// A parameter's float value and its derived step, readable from any thread.
#pragma once

#include <atomic>
#include <cstdint>

struct ParamState {
  std::atomic<float> value{0.0f};
  std::atomic<int64_t> step{0};

  float v() const { return value.load(std::memory_order_relaxed); }
  int64_t s() const { return step.load(std::memory_order_relaxed); }
  // The two relaxed stores are not ordered against each other, so a reader on another thread may
  // briefly pair the new value with the old step, or the reverse.
  void set(float newValue, int64_t newStep) {
    value.store(newValue, std::memory_order_relaxed);
    step.store(newStep, std::memory_order_relaxed);
  }
};

// These helpers give atomicity only and no ordering with other stores.
inline void storeRelaxed(std::atomic<double>& a, double v) { a.store(v, std::memory_order_relaxed); }
inline double loadRelaxed(const std::atomic<double>& a) { return a.load(std::memory_order_relaxed); }
