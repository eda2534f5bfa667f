#include "host/cli/non_finite_tally.h"

#include <cmath>

void NonFiniteTally::add(const double* frames, size_t count) {
  const auto channels = static_cast<size_t>(channels_);
  for (size_t f = 0; f < count; ++f) {
    for (size_t c = 0; c < channels; ++c) {
      if (std::isfinite(frames[f * channels + c])) continue;
      if (count_++ == 0) {
        firstFrame_ = frames_ + f;
        firstChannel_ = static_cast<int>(c) + 1;
      }
    }
  }
  frames_ += count;
}
