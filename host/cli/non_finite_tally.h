// Samples a plug-in cannot take and a file should not hold: NaN,
// infinities, and values beyond the range of 32-bit float (which become
// infinities in it).  Each is replaced by 0 where it passes, and counted,
// with where the first lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/cli/stream_render.h"

class NonFiniteTally {
 public:
  explicit NonFiniteTally(int channels) : channels_(channels) {}
  // Interleaved frames of all channels, the bad samples set to 0.
  void add(double* frames, size_t count);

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

// A source whose bad samples are replaced before anyone sees them.
using FiniteSource = WatchedSource<NonFiniteTally>;

// A sink that passes on its frames with the bad samples replaced.
class FiniteSink : public FrameSink {
 public:
  FiniteSink(FrameSink& next, NonFiniteTally& tally, int channels)
      : next_(next), tally_(tally), channels_(static_cast<size_t>(channels)) {}
  bool write(const double* frames, size_t count) override;

 private:
  FrameSink& next_;
  NonFiniteTally& tally_;
  size_t channels_;
  std::vector<double> copy_;
};
