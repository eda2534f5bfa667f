// Samples that are not finite numbers (NaN, infinities) in a stream, and
// where the first of them lies.
#pragma once

#include <cstddef>
#include <cstdint>

class NonFiniteTally {
 public:
  explicit NonFiniteTally(int channels) : channels_(channels) {}
  // Interleaved frames of all channels.
  void add(const double* frames, size_t count);

  uint64_t count() const { return count_; }
  // Of the first one: its frame from 0, its channel from 1.
  uint64_t firstFrame() const { return firstFrame_; }
  int firstChannel() const { return firstChannel_; }

 private:
  int channels_;
  uint64_t frames_ = 0;
  uint64_t count_ = 0;
  uint64_t firstFrame_ = 0;
  int firstChannel_ = 0;
};
