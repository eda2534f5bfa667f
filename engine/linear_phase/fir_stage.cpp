#include "engine/linear_phase/fir_stage.h"

#include <cassert>
#include <cstring>

#include "engine/non_finite.h"

namespace {

void zero(double2* p, int64_t count) {
  if (count > 0) std::memset(static_cast<void*>(p), 0, static_cast<size_t>(count) * sizeof(double2));
}

// A non-finite input sample makes every bin of the block's spectrum
// non-finite in its channel (each bin depends on every sample), and so it
// would stay in the accumulators for N samples.  So would a finite one too
// big for the transform: values near the largest double overflow the inner
// bins while DC and Nyquist stay finite.  The block's samples (the even
// slots; the odd ones are zero) are checked before the transform, with a
// magnitude beyond the largest float counting as non-finite, and the
// block is then dropped for that channel.
void dropBadChannels(double2* x, int64_t count) {
  __m128d bad = _mm_setzero_pd();
  for (int64_t i = 0; i < count; i += 2) bad = _mm_or_pd(bad, nonFiniteLanes(x[i].v));
  if (_mm_movemask_pd(bad) == 0) return;
  for (int64_t i = 0; i < count; i += 2) x[i] = _mm_andnot_pd(bad, x[i].v);
}

}  // namespace

FirWorkspace::FirWorkspace(int64_t n, int64_t b)
    : windowSize(n),
      blockLength(b),
      layout(partitionLayout(n, b)),
      input(static_cast<size_t>(layout.points)),
      ring(static_cast<size_t>((layout.count + 1) * layout.points)) {
  assert(b >= 2 && b <= 2 * n && b % 2 == 0);
}

void FirStage::use(FirWorkspace* workspace) {
  if (workspace == workspace_) return;
  workspace_ = workspace;
  if (!workspace) {
    input_ = ring_ = nullptr;
    return;
  }
  n_ = workspace->windowSize;
  b_ = workspace->blockLength;
  layout_ = workspace->layout;
  slots_ = layout_.count + 1;
  input_ = workspace->input.data();
  ring_ = workspace->ring.data();
  transforms_ = &transformsOfSize<double2>(layout_.points);
  clear();
}

void FirStage::clear() {
  if (!workspace_) return;
  zero(input_, layout_.points);
  zero(ring_, slots_ * layout_.points);
  p_ = 0;
  block_ = 0;
  // Before the first block the output is the zero accumulator of the one
  // before it.
  output_ = accumulator(slots_ - 1);
  outPos_ = 0;
}

void FirStage::recode(Coding to) {
  if (!workspace_) return;
  const auto recodeAll = [to](double2* values, int64_t count) {
    for (int64_t i = 0; i < count; ++i) values[i] = recodePair(values[i].v, to);
  };
  recodeAll(input_, layout_.points);
  recodeAll(ring_, slots_ * layout_.points);
}

void FirStage::processBlock() {
  const int64_t f = layout_.points;
  const int64_t l = layout_.block;
  double2* x = input_;
  zero(x + b_, f - b_);
  p_ = 0;
  dropBadChannels(x, b_);
  transforms_->forward(x);

  // The block's share of every output block it reaches.  The accumulator
  // of the previous block (block − 1, the same slot as block + P) is left
  // alone: it still holds that block's second half.
  if (kernel_)
    for (int64_t p = 0; p < layout_.count; ++p)
      multiplyAccumulate(accumulator(block_ + p), x, kernel_ + p * f, f);

  double2* y = accumulator(block_);
  double2* previous = accumulator(block_ + slots_ - 1);
  transforms_->inverse(y);
  // Times L … 2L − 1 of the previous block's result.
  for (int64_t i = 0; i < l; ++i) y[2 * i] = y[2 * i] + previous[interleavedSlot(l + i, f)];
  // The previous accumulator now starts collecting for block + P.
  zero(previous, f);
  output_ = y;
  outPos_ = 0;
  block_ = (block_ + 1) % slots_;
}
