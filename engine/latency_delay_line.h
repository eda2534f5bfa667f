// Delays both internal channels by the latency padding P: P + 1 slots of a
// ring are used, so the sample written is read back P samples later (at once
// with P = 0).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/aligned_buffer.h"

class LatencyDelayLine {
 public:
  // Room for a padding of up to `length` samples.
  explicit LatencyDelayLine(int64_t length) : a_(length + 1), b_(length + 1), maxPadding_(length) {}

  void clear() {
    a_.clear();
    b_.clear();
    write_ = 0;
  }
  void resetPosition() { write_ = 0; }
  int64_t clampPadding(int64_t padding) const { return std::clamp<int64_t>(padding, 0, maxPadding_); }

  // Writes (a, b), advances, and answers the pair P samples old.
  void push(double a, double b, int64_t padding, double* outA, double* outB) {
    a_[write_] = a;
    b_[write_] = b;
    if (++write_ > padding) write_ = 0;
    *outA = a_[write_];
    *outB = b_[write_];
  }

 private:
  AlignedBuffer<double> a_, b_;
  int64_t maxPadding_;
  int64_t write_ = 0;
};
