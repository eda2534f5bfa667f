#include "engine/linear_phase/fir_stage.h"

#include <cassert>
#include <cstring>

#include "engine/non_finite.h"

namespace {

void zero(double2* p, int64_t count) {
  if (count > 0) std::memset(static_cast<void*>(p), 0, static_cast<size_t>(count) * sizeof(double2));
}

}  // namespace

FirStage::FirStage(int64_t maxWindowSize)
    : frame_(static_cast<size_t>(2 * maxWindowSize)),
      output_(static_cast<size_t>(maxWindowSize)),
      overlap_(static_cast<size_t>(maxWindowSize)),
      maxWindowSize_(maxWindowSize) {
  configure(kSmallestWindow, 2 * kSmallestWindow);
}

void FirStage::configure(int64_t windowSize, int64_t blockLength) {
  if (windowSize == n_ && blockLength == b_) return;
  assert(windowSize <= maxWindowSize_);
  assert(blockLength >= 2 && blockLength <= 2 * windowSize && blockLength % 2 == 0);
  transforms_ = &transformsForWindow<double2>(windowSize);
  n_ = windowSize;
  b_ = blockLength;
  clear();
}

void FirStage::clear() {
  frame_.clear();
  output_.clear();
  overlap_.clear();
  p_ = 0;
  outPos_ = 0;
}

// A non-finite input sample makes every value of the transformed frame
// non-finite in its channel (each value of a transform depends on every
// value it transforms), and so it would stay in the tail for N samples.
// Two values tell, whatever the sizes; the frame's contribution is then
// dropped for that channel.
void FirStage::dropBadChannels(double2* f, int64_t count) {
  const __m128d bad = _mm_or_pd(nonFiniteLanes(f[0].v), nonFiniteLanes(f[1].v));
  if (_mm_movemask_pd(bad) == 0) return;
  for (int64_t i = 0; i < count; ++i) f[i] = _mm_andnot_pd(bad, f[i].v);
}

void FirStage::processFrame() {
  double2* f = frame_.data();
  const int64_t twoN = 2 * n_;
  const int64_t half = b_ / 2;
  zero(f + b_, twoN - b_);
  p_ = 0;
  transforms_->forward(f);
  transforms_->multiply(f, kernel_);
  transforms_->inverse(f);
  dropBadChannels(f, twoN);

  // f now holds the block convolved with the kernel, B/2 + N samples long.
  double2* out = output_.data();
  double2* tail = overlap_.data();
  for (int64_t i = 0; i < half; ++i) out[i] = tail[i] + f[2 * i];
  std::memmove(static_cast<void*>(tail), tail + half,
               static_cast<size_t>(n_ - half) * sizeof(double2));
  zero(tail + (n_ - half), half);
  // Times B/2 … N − 1 sit in the even slots from B on, times N … in the odd
  // slots from 1 on.
  int64_t j = 0;
  for (int64_t s = b_; s < twoN; s += 2) tail[j] = tail[j] + f[s], ++j;
  for (int64_t s = 1; j < n_; s += 2) tail[j] = tail[j] + f[s], ++j;
  outPos_ = 0;
}
