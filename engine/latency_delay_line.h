// Delays both internal channels by the latency padding P: P + 1 slots of a
// ring are used, so the pair written is read back P pairs later (at once
// with P = 0).  A pair is a two-lane value as the frame keeps it (lane 1
// channel A, lane 0 channel B).
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/aligned_buffer.h"

class LatencyDelayLine {
 public:
  // Room for a padding of up to `length` samples.
  explicit LatencyDelayLine(int64_t length) : ring_(static_cast<size_t>(2 * (length + 1))), maxPadding_(length) {}

  void clear() {
    ring_.clear();
    write_ = 0;
    slotsSwept_ = maxPadding_ + 1;
  }
  int64_t clampPadding(int64_t padding) const { return std::clamp<int64_t>(padding, 0, maxPadding_); }

  // Runs n pairs through the line in place, the same as writing each pair,
  // advancing and reading the slot reached, one pair after another; with
  // `scratch` room for n pairs.
  void pushBlock(__m128d* pairs, int64_t n, int64_t padding, __m128d* scratch) {
    if (n <= 0) return;
    const int64_t slots = padding + 1;
    // Slots a longer padding wrote long ago come back into use: they give
    // silence, never the audio (or the bad input) they held then.
    if (slots > slotsSwept_)
      std::memset(static_cast<void*>(ring_.data() + 2 * slotsSwept_), 0,
                  static_cast<size_t>(slots - slotsSwept_) * sizeof(__m128d));
    slotsSwept_ = slots;
    if (write_ >= slots) {
      // The padding shrank below the position: the pair is written where
      // the position stands, and the ring goes on from slot 0.
      const __m128d first = pairs[0];
      fromRing(pairs, 0, 1, slots);
      toRing(&first, write_, 1, write_ + 1);
      write_ = 0;
      ++pairs;
      --n;
    }
    if (padding == 0) {
      // Each pair is read back at once: only the last one stays.
      if (n > 0) toRing(pairs + n - 1, 0, 1, 1);
      return;
    }
    // Pair k is written to slot write_ + k and read back P pairs later, so
    // the first P outputs are the ring's pairs from the slot after write_.
    std::memcpy(static_cast<void*>(scratch), pairs, static_cast<size_t>(n) * sizeof(__m128d));
    const int64_t fromOld = std::min(n, padding);
    fromRing(pairs, (write_ + 1) % slots, fromOld, slots);
    std::memcpy(static_cast<void*>(pairs + fromOld), scratch, static_cast<size_t>(n - fromOld) * sizeof(__m128d));
    // Only the last P + 1 writes stay in the ring.
    const int64_t kept = std::min(n, slots);
    toRing(scratch + (n - kept), (write_ + n - kept) % slots, kept, slots);
    write_ = (write_ + n) % slots;
  }

 private:
  // Copies `count` pairs out of or into the ring of `slots` slots from
  // slot `first` on, wrapping once at most.
  void fromRing(__m128d* to, int64_t first, int64_t count, int64_t slots) const {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(static_cast<void*>(to), ring_.data() + 2 * first, static_cast<size_t>(head) * sizeof(__m128d));
    std::memcpy(static_cast<void*>(to + head), ring_.data(), static_cast<size_t>(count - head) * sizeof(__m128d));
  }
  void toRing(const __m128d* from, int64_t first, int64_t count, int64_t slots) {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(ring_.data() + 2 * first, from, static_cast<size_t>(head) * sizeof(__m128d));
    std::memcpy(ring_.data(), from + head, static_cast<size_t>(count - head) * sizeof(__m128d));
  }

  AlignedBuffer<double> ring_;  // slot s: ring_[2s] channel B, ring_[2s + 1] channel A
  int64_t maxPadding_;
  int64_t write_ = 0;
  // Slots in use since the line was last swept: those beyond are stale.
  int64_t slotsSwept_ = maxPadding_ + 1;
};
