// Delays both internal channels by the latency padding P: P + 1 slots of a
// ring are used, so the pair written is read back P pairs later (at once
// with P = 0).  A pair is a two-lane value as the frame keeps it (lane 1
// channel A, lane 0 channel B); each goes with its coding, which comes back
// with it, so that it is decoded as it was coded.
//
// A new padding keeps what the line holds at its own time: every pair due
// within the new padding comes out when it was due.  A longer padding adds
// silence after the newest pair (where the pairs a path switch lost inside
// the member that stopped would have been), a shorter one drops the newest
// pairs, those due when the member that starts has nothing to give yet.
// A change moves the pairs of the ring once at most, in place.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/coding.h"
#include "platform/aligned_buffer.h"

class LatencyDelayLine {
 public:
  // Room for a padding of up to `length` samples.
  explicit LatencyDelayLine(int64_t length)
      : ring_(static_cast<size_t>(2 * (length + 1))), codings_(static_cast<size_t>(length + 1)), maxPadding_(length) {}

  void clear() {
    ring_.clear();
    codings_.clear();
    write_ = 0;
    slots_ = 1;
  }
  int64_t clampPadding(int64_t padding) const { return std::clamp<int64_t>(padding, 0, maxPadding_); }

  // Runs n pairs and their codings through the line in place, the same as
  // writing each pair, advancing and reading the slot reached, one pair
  // after another; with `scratch` and `codingScratch` room for n of each.
  void pushBlock(__m128d* pairs, Coding* codings, int64_t n, int64_t padding, __m128d* scratch,
                 Coding* codingScratch) {
    if (n <= 0) return;
    const int64_t slots = padding + 1;
    if (slots != slots_) {
      resize(reinterpret_cast<__m128d*>(ring_.data()), slots_, slots, write_, _mm_setzero_pd());
      write_ = resize(codings_.data(), slots_, slots, write_, Coding::kLeftRight);
      slots_ = slots;
    }
    pass(reinterpret_cast<__m128d*>(ring_.data()), pairs, n, slots, write_, scratch);
    write_ = pass(codings_.data(), codings, n, slots, write_, codingScratch);
  }

 private:
  // One ring, the pair ring or the coding ring, from `from` slots to `to`
  // with the write position `write`; answers the new write position.  The
  // slot at `write` holds the pair read last; the pairs still due follow it
  // oldest first (wrapping), the newest in the slot before it.
  template <typename T>
  static int64_t resize(T* ring, int64_t from, int64_t to, int64_t write, T silence) {
    if (to > from) {
      // Silence goes in right before the write position, after the newest
      // pair: the slots from the write position on move up.
      const int64_t added = to - from;
      move(ring, write, write + added, from - write);
      std::fill(ring + write, ring + write + added, silence);
      return write + added;
    }
    const int64_t dropped = from - to, kept = to - 1;
    if (write + kept >= from) {
      // The kept pairs wrap: the older ones, from the write position to the
      // ring's end, move down next to the newer ones kept at its start.
      move(ring, write + 1, write + 1 - dropped, from - 1 - write);
      return write - dropped;
    }
    // The kept pairs lie in one run after the write position.
    move(ring, write + 1, 1, kept);
    return 0;
  }
  template <typename T>
  static void move(T* ring, int64_t first, int64_t to, int64_t count) {
    std::memmove(static_cast<void*>(ring + to), ring + first, static_cast<size_t>(count) * sizeof(T));
  }

  // One ring of `slots` slots, the pair ring or the coding ring, over n
  // values from write position `write`; answers the position after them.
  template <typename T>
  static int64_t pass(T* ring, T* values, int64_t n, int64_t slots, int64_t write, T* scratch) {
    if (slots == 1) {
      // Each value is read back at once: only the last one stays.
      if (n > 0) ring[0] = values[n - 1];
      return 0;
    }
    // Value k is written to slot write + k and read back P values later,
    // so the first P outputs are the ring's values from the slot after
    // write.
    const int64_t padding = slots - 1;
    std::memcpy(static_cast<void*>(scratch), values, static_cast<size_t>(n) * sizeof(T));
    const int64_t fromOld = std::min(n, padding);
    fromRing(ring, values, (write + 1) % slots, fromOld, slots);
    std::memcpy(static_cast<void*>(values + fromOld), scratch, static_cast<size_t>(n - fromOld) * sizeof(T));
    // Only the last P + 1 writes stay in the ring.
    const int64_t kept = std::min(n, slots);
    toRing(ring, scratch + (n - kept), (write + n - kept) % slots, kept, slots);
    return (write + n) % slots;
  }
  // Copies `count` values out of or into a ring of `slots` slots from slot
  // `first` on, wrapping once at most.
  template <typename T>
  static void fromRing(const T* ring, T* to, int64_t first, int64_t count, int64_t slots) {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(static_cast<void*>(to), ring + first, static_cast<size_t>(head) * sizeof(T));
    std::memcpy(static_cast<void*>(to + head), ring, static_cast<size_t>(count - head) * sizeof(T));
  }
  template <typename T>
  static void toRing(T* ring, const T* from, int64_t first, int64_t count, int64_t slots) {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(static_cast<void*>(ring + first), from, static_cast<size_t>(head) * sizeof(T));
    std::memcpy(static_cast<void*>(ring), from + head, static_cast<size_t>(count - head) * sizeof(T));
  }

  AlignedBuffer<double> ring_;  // slot s: ring_[2s] channel B, ring_[2s + 1] channel A
  AlignedBuffer<Coding> codings_;
  int64_t maxPadding_;
  int64_t write_ = 0;
  // The slots in use: every one holds a pair due, the one read last or
  // silence.
  int64_t slots_ = 1;
};
