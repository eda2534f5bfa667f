// The FIR stage as a single overlap-add frame of the whole kernel: the
// plain form the partitioned stage must match to rounding.  Each block of
// B/2 samples is convolved with the whole kernel (a 2N-point spectrum,
// scaled) in one 2N-point frame when it completes; the result's first B/2
// samples plus the tail of earlier frames are the output block.
#pragma once

#include <algorithm>
#include <vector>

#include "dsp/fft/fft_types.h"
#include "engine/linear_phase/real_transforms.h"
#include "platform/aligned_buffer.h"

class OverlapAddReference {
 public:
  OverlapAddReference(int64_t n, int64_t b)
      : n_(n), b_(b), frame_(static_cast<size_t>(2 * n)), output_(static_cast<size_t>(b / 2)),
        tail_(static_cast<size_t>(n)) {}

  void setKernel(const double2* spectrum) { kernel_ = spectrum; }
  void clear() {
    frame_.clear(), output_.clear(), tail_.clear();
    p_ = 0, outPos_ = 0;
  }

  double2 step(double2 v) {
    frame_[static_cast<size_t>(p_)] = v;
    frame_[static_cast<size_t>(p_ + 1)] = double2(0.0);
    p_ += 2;
    if (p_ == b_) processFrame();
    return output_[static_cast<size_t>(outPos_++)];
  }

 private:
  void processFrame() {
    double2* f = frame_.data();
    const int64_t half = b_ / 2;
    std::fill(f + b_, f + 2 * n_, double2(0.0));
    p_ = 0;
    const RealTransforms<double2>& t = transformsForWindow<double2>(n_);
    t.forward(f);
    t.multiply(f, kernel_);
    t.inverse(f);
    // Result time i < N at slot 2i, time N + i at slot 2i + 1.
    auto at = [&](int64_t time) { return time < n_ ? f[2 * time] : f[2 * (time - n_) + 1]; };
    for (int64_t i = 0; i < half; ++i) output_[static_cast<size_t>(i)] = tail_[static_cast<size_t>(i)] + at(i);
    for (int64_t j = 0; j < n_; ++j) {
      const double2 carried = j + half < n_ ? tail_[static_cast<size_t>(j + half)] : double2(0.0);
      tail_[static_cast<size_t>(j)] = carried + at(half + j);
    }
    outPos_ = 0;
  }

  int64_t n_, b_;
  AlignedBuffer<double2> frame_, output_, tail_;
  const double2* kernel_ = nullptr;
  int64_t p_ = 0, outPos_ = 0;
};
