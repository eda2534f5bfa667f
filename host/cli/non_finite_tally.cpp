/*
 * Replaces in place, with 0, each sample whose magnitude is above FLT_MAX or is NaN, counting them
 * and recording the absolute frame and 1-based channel of the first. FiniteSink runs it on a copy,
 * so the caller's frames are left unchanged.
 */
#include "host/cli/non_finite_tally.h"

#include <cfloat>
#include <cmath>

void NonFiniteTally::add(double* frames, size_t count) {
  const auto channels = static_cast<size_t>(channels_);
  for (size_t f = 0; f < count; ++f) {
    for (size_t c = 0; c < channels; ++c) {
      double& sample = frames[f * channels + c];
      // False for NaN too.
      if (std::fabs(sample) <= static_cast<double>(FLT_MAX)) continue;
      sample = 0.0;
      if (count_++ == 0) {
        firstFrame_ = frames_ + f;
        firstChannel_ = static_cast<int>(c) + 1;
      }
    }
  }
  frames_ += count;
}

bool FiniteSink::write(const double* frames, size_t count) {
  copy_.assign(frames, frames + count * channels_);
  tally_.add(copy_.data(), count);
  return next_.write(copy_.data(), count);
}
