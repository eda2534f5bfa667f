// Levels of every channel of a stream, measured as it passes: peak, RMS
// and where the largest magnitude within a window of frames lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cli/stream_render.h"

struct ChannelLevels {
  double peak = 0.0;  // largest magnitude
  double rms = 0.0;
};

class LevelMeter {
 public:
  explicit LevelMeter(int channels);
  // Interleaved frames of all channels.
  void add(const double* frames, size_t count);
  // The peak frame is looked for in [begin, end) of the frames added.
  void watchPeak(uint64_t begin, uint64_t end);

  int channels() const { return static_cast<int>(channels_.size()); }
  ChannelLevels levels(int channel) const;
  // begin of the window when nothing in it was added.
  uint64_t peakFrame(int channel) const;

 private:
  struct Channel {
    double peak = 0.0;
    double sumOfSquares = 0.0;
    uint64_t finite = 0;  // samples measured
    double windowPeak = -1.0;
    uint64_t windowPeakFrame = 0;
  };
  std::vector<Channel> channels_;
  uint64_t frames_ = 0;
  uint64_t windowBegin_ = 0;
  uint64_t windowEnd_ = 0;
};

// Pass-through source and sink that measure what goes by.
using MeteredSource = WatchedSource<LevelMeter>;

class MeteredSink : public FrameSink {
 public:
  // next may be null: only measure.
  MeteredSink(FrameSink* next, LevelMeter& meter) : next_(next), meter_(meter) {}
  bool write(const double* frames, size_t count) override {
    meter_.add(frames, count);
    return !next_ || next_->write(frames, count);
  }

 private:
  FrameSink* next_;
  LevelMeter& meter_;
};

// "0.500000 (-6.02 dBFS)", "0.000000 (-inf dBFS)"; independent of the locale.
std::string levelText(double linear);
