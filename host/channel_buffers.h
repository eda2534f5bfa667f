// Non-interleaved sample buffers in the form the process calls take: one
// array per channel and an array of their pointers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <typename T>
class ChannelBuffers {
 public:
  ChannelBuffers() = default;
  ChannelBuffers(int32_t channels, int32_t frames) { resize(channels, frames); }

  // Zeroed; earlier contents are dropped.
  void resize(int32_t channels, int32_t frames) {
    channels = std::max(channels, 0);
    frames_ = std::max(frames, 0);
    data_.assign(static_cast<size_t>(channels), std::vector<T>(static_cast<size_t>(frames_)));
    pointers_.clear();
    for (auto& channel : data_) pointers_.push_back(channel.data());
  }
  void fill(T value) {
    for (auto& channel : data_) std::fill(channel.begin(), channel.end(), value);
  }

  int32_t channels() const { return static_cast<int32_t>(data_.size()); }
  int32_t frames() const { return frames_; }
  T* channel(int32_t index) { return data_[static_cast<size_t>(index)].data(); }
  const T* channel(int32_t index) const { return data_[static_cast<size_t>(index)].data(); }
  // What processReplacing takes; never null, even without channels.
  T** pointers() { return pointers_.empty() ? noChannels_ : pointers_.data(); }

 private:
  std::vector<std::vector<T>> data_;
  std::vector<T*> pointers_;
  int32_t frames_ = 0;
  T* noChannels_[1] = {nullptr};
};
