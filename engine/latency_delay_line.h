// Delays both internal channels by the latency padding P.  A pair is a
// two-lane value as the frame keeps it (lane 1 channel A, lane 0 channel
// B); each goes with its coding, which comes back with it, so that it is
// decoded as it was coded.
//
// The line counts in output times.  Slot s holds the pair due at output
// time s: at time T the path's pair is written to slot T + P and slot T is
// read (at once with P = 0).  The line keeps the mark W, one past the
// highest slot written, so that a path switch keeps every pair a path
// processed and loses only what no path did:
//  - a write to a slot below W is skipped: that slot holds a pair the
//    previous path processed, due at its time, or silence.  A path that
//    starts at time t from empty states has taken no input before t, so
//    for slots below t + P + L (L its own delay; P + L is the reported
//    latency, and W is at most that, every earlier write having gone to a
//    slot below t + the reported latency) it gives only its fill;
//  - a write beyond W first fills the slots from W on with silence: the
//    input the path that stopped held inside, which no path gives now.
// So a switch onto a path of longer delay (a shorter padding) loses
// nothing, and one away from it loses what that path held, at most its
// delay; no pair comes out at another time than its own.  A path that
// carries on writes every pair exactly at W.  (When the reported latency
// shrinks, by a change of the compensation mode, and the path carries on,
// its first pairs below W are skipped: as many inputs as the padding
// shrank are lost, as some must be when the latency shrinks.)
//
// The ring has P + 1 slots while the padding stays, so that each block
// writes where the block before it read (memory still in the cache).  A
// longer padding widens it at once, a shorter one once the pairs held
// beyond the new padding have come out; either moves the pairs held once
// at most, in place.  A block copies runs of pairs, each wrapping once at
// most.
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

  // Silence from now on: no slot is written.  What the ring holds is never
  // read again, since a slot is written or filled with silence before it is
  // read.
  void clear() { ahead_ = 0; }
  int64_t clampPadding(int64_t padding) const { return std::clamp<int64_t>(padding, 0, maxPadding_); }

  // Runs n pairs and their codings through the line in place, the same as
  // writing each pair to the slot `padding` ahead (or skipping it, see
  // above) and reading the slot of its time, one pair after another; with
  // `scratch` and `codingScratch` room for n of each.
  void pushBlock(__m128d* pairs, Coding* codings, int64_t n, int64_t padding, __m128d* scratch,
                 Coding* codingScratch) {
    if (n <= 0) return;
    // While pairs beyond the padding are held, the ring keeps its width.
    const int64_t slots = ahead_ <= padding ? padding + 1 : slots_;
    if (slots != slots_) {
      const int64_t read = relayout(reinterpret_cast<__m128d*>(ring_.data()), slots);
      relayout(codings_.data(), slots);
      read_ = read;
      slots_ = slots;
    }
    // No padding and nothing held: each pair is read back at once.
    if (slots_ == 1) return;
    const Run run = plan(n, padding);
    pass(reinterpret_cast<__m128d*>(ring_.data()), pairs, run, scratch, _mm_setzero_pd());
    pass(codings_.data(), codings, run, codingScratch, Coding::kLeftRight);
    read_ = wrap(read_ + n);
    ahead_ = std::max(run.held - n, run.padding);
  }

 private:
  // What a block does, from the line's state before it: the n pairs are
  // written to slots (from the read slot on) padding..padding + n − 1 and
  // slots 0..n − 1 are read.  Slots below `held` hold pairs already (after
  // the silence that fills `ahead`..padding − 1 when the block writes past
  // the mark); the first `skipped` pairs go to slots among them.
  struct Run {
    int64_t n, padding, ahead, held, skipped;
  };
  Run plan(int64_t n, int64_t padding) const {
    const int64_t held = std::max(ahead_, padding);
    return {n, padding, ahead_, held, std::min(held - padding, n)};
  }

  // A slot count from the ring's start as a position in it; mostly within
  // one turn (a division costs more than the copies of a short block).
  int64_t wrap(int64_t slot) const {
    if (slot < slots_) return slot;
    return slot - slots_ < slots_ ? slot - slots_ : slot % slots_;
  }

  // The pairs held (or their codings), in a ring of `slots_` slots from the
  // read slot on, laid out for a ring of `to` slots, at least one more than
  // they are; answers the new read slot.  Those that do not wrap stay
  // where they fit; of those that do, the older ones, from the read slot
  // to the ring's end, move to the new end.
  template <typename T>
  int64_t relayout(T* ring, int64_t to) const {
    if (read_ + ahead_ <= slots_) {
      if (read_ + ahead_ < to) return read_;
      std::memmove(static_cast<void*>(ring), ring + read_, static_cast<size_t>(ahead_) * sizeof(T));
      return 0;
    }
    const int64_t older = slots_ - read_;
    std::memmove(static_cast<void*>(ring + to - older), ring + read_, static_cast<size_t>(older) * sizeof(T));
    return to - older;
  }

  // One ring, the pair ring or the coding ring, over the block's values.
  template <typename T>
  void pass(T* ring, T* values, const Run& r, T* scratch, T silence) const {
    const int64_t slots = slots_;
    // The ring position of the slot `offset` after the read slot.
    const auto at = [&](int64_t offset) { return wrap(read_ + offset); };
    // Past the mark: silence up to the first slot the block writes.
    if (r.ahead < r.padding) fill(ring, at(r.ahead), r.padding - r.ahead, slots, silence);
    // The first `held` slots read come from the ring, the rest are values
    // of the block itself, `padding` values back.
    std::memcpy(static_cast<void*>(scratch), values, static_cast<size_t>(r.n) * sizeof(T));
    const int64_t fromRing = std::min(r.n, r.held);
    fromRingAt(ring, values, at(0), fromRing, slots);
    if (fromRing < r.n)
      std::memcpy(static_cast<void*>(values + fromRing), scratch + (fromRing - r.padding),
                  static_cast<size_t>(r.n - fromRing) * sizeof(T));
    // Values for slots at or after the block's end, and not skipped.
    const int64_t first = std::max(r.skipped, r.n - r.padding);
    toRingAt(ring, scratch + first, at(r.padding + first), r.n - first, slots);
  }

  // Copies `count` values out of or into a ring of `slots` slots, or fills
  // them, from slot `first` on, wrapping once at most.
  template <typename T>
  static void fromRingAt(const T* ring, T* to, int64_t first, int64_t count, int64_t slots) {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(static_cast<void*>(to), ring + first, static_cast<size_t>(head) * sizeof(T));
    std::memcpy(static_cast<void*>(to + head), ring, static_cast<size_t>(count - head) * sizeof(T));
  }
  template <typename T>
  static void toRingAt(T* ring, const T* from, int64_t first, int64_t count, int64_t slots) {
    const int64_t head = std::min(count, slots - first);
    std::memcpy(static_cast<void*>(ring + first), from, static_cast<size_t>(head) * sizeof(T));
    std::memcpy(static_cast<void*>(ring), from + head, static_cast<size_t>(count - head) * sizeof(T));
  }
  template <typename T>
  static void fill(T* ring, int64_t first, int64_t count, int64_t slots, T value) {
    const int64_t head = std::min(count, slots - first);
    std::fill(ring + first, ring + first + head, value);
    std::fill(ring, ring + (count - head), value);
  }

  AlignedBuffer<double> ring_;  // slot s: ring_[2s] channel B, ring_[2s + 1] channel A
  AlignedBuffer<Coding> codings_;
  int64_t maxPadding_;
  // The slots in use, the slot of the time the next pair is read at, and
  // how many slots from it on hold a pair (W − T, less than the slots).
  int64_t slots_ = 1;
  int64_t read_ = 0;
  int64_t ahead_ = 0;
};
