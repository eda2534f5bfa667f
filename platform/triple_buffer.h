// Hands the newest complete value from one writer to one reader without a
// lock.  The writer fills backBuffer() and publishes it; the reader's
// acquire() answers the newest published value and keeps it stable until its
// next acquire().  Neither side ever waits.  Several writing threads must be
// serialised by their caller.
#pragma once

#include <atomic>
#include <cstdint>

template <typename T>
class TripleBuffer {
 public:
  TripleBuffer() = default;
  // Each of the three slots constructed from the same arguments (large
  // slots allocate here, never later).
  template <typename... Args>
  explicit TripleBuffer(const Args&... args) : slots_{T(args...), T(args...), T(args...)} {}

  T& backBuffer() { return slots_[back_]; }

  void publish() {
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndexMask;
  }

  // Whether a value was published since the reader's last acquire().
  bool hasNew() const { return (middle_.load(std::memory_order_relaxed) & kFresh) != 0; }

  const T& acquire() {
    if (hasNew()) front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndexMask;
    return slots_[front_];
  }

  // The reader's current value, without looking for a newer one.
  const T& current() const { return slots_[front_]; }

 private:
  static constexpr uint32_t kFresh = 4;
  static constexpr uint32_t kIndexMask = 3;

  T slots_[3]{};
  std::atomic<uint32_t> middle_{1};
  uint32_t back_ = 2;   // the writer's
  uint32_t front_ = 0;  // the reader's
};
