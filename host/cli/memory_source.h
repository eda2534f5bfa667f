// Audio held in memory, one array per channel, read as a frame source.
#pragma once

#include <algorithm>
#include <vector>

#include "host/cli/stream_render.h"

struct AudioData {
  double sampleRate = 44100.0;
  std::vector<std::vector<double>> channels;
  // The count comes from the first channel, and read indexes every channel up to it.
  size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

class MemorySource : public FrameSource {
 public:
  explicit MemorySource(const AudioData& audio) : audio_(audio) {}
  int channels() const override { return static_cast<int>(audio_.channels.size()); }
  size_t read(double* out, size_t frames) override {
    // Once position_ reaches the end, count is 0, so each further read returns 0 and writes
    // nothing.
    const size_t count = std::min(frames, audio_.frames() - position_);
    const size_t channels = audio_.channels.size();
    for (size_t f = 0; f < count; ++f)
      for (size_t c = 0; c < channels; ++c)
        out[f * channels + c] = audio_.channels[c][position_ + f];
    position_ += count;
    return count;
  }

 private:
  // Held by reference, so the AudioData must outlive the source.
  const AudioData& audio_;
  size_t position_ = 0;
};
