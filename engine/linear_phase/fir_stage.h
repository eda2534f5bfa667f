// The FIR stage of the linear-phase members: one linear-phase FIR filter of
// N + 1 taps applied by uniformly partitioned convolution, both internal
// channels at once (one per lane).  Plain state over plain buffers, run on
// the audio thread only, at whatever internal rate its member runs; the
// member hands it one two-lane value per step and gets one back.
//
// Input comes in blocks of L = B/2 samples.  When a block completes, its
// F-point spectrum is multiplied by each of the P partition spectra of the
// kernel active at that moment (see kernel_partitions.h), and each product
// is added to the accumulator of the output block it reaches: partition p
// of block k lands in output blocks k + p and k + p + 1.  So every block is
// convolved, to its end, with the kernel of its own completion; a new
// kernel never reaches blocks completed before it.  The accumulator of the
// current block is then transformed back: its first L samples plus the
// second L of the previous block's are the output block.  Every value
// spends N/2 + B/2 − 1 steps in the stage (the kernel's centre is at time
// N/2), as with a single overlap-add frame of the whole kernel.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/fft/fft_types.h"
#include "engine/coding.h"
#include "engine/linear_phase/kernel_partitions.h"
#include "engine/linear_phase/real_transforms.h"
#include "platform/aligned_buffer.h"

// The buffers of the stage for one window size N and block length B (even,
// 2 ≤ B ≤ 2N): made where kernels are handed over, whenever N or B change,
// and handed to the audio thread with them, so the stage never allocates.
struct FirWorkspace {
  FirWorkspace(int64_t windowSize, int64_t blockLength);

  const int64_t windowSize;
  const int64_t blockLength;
  const PartitionLayout layout;
  AlignedBuffer<double2> input;  // F: the block being collected, then its spectrum
  AlignedBuffer<double2> ring;   // P + 1 accumulators of F values, one per output block
};

class FirStage {
 public:
  // Runs on `workspace`, with its sizes, from now on.  Another workspace
  // than before starts the stage afresh in it, as clear() does; the same
  // one again changes nothing.  Null leaves the stage without one: it must
  // not step then.  The workspace must outlive its use here.
  void use(FirWorkspace* workspace);
  // The kernel's partition spectra for these sizes (partitionKernel) that
  // blocks completed from now on are convolved with; null acts as a zero
  // kernel.  They must stay unchanged while set.
  void setKernel(const double2* partitions) { kernel_ = partitions; }
  // Zeroes the collected block, the accumulators and the output; the next
  // block starts empty and the output position returns to the block's start.
  void clear();
  // After an LR<>MS switch: the collected block, the accumulators and the
  // output coded `to` (from the other coding).  What completed blocks left
  // is their result already, so it comes out as they were coded; the
  // values of the block being collected count as coded `to`.
  void recode(Coding to);

  // One step: takes the next input pair and answers the next output pair.
  __m128d step(__m128d v) {
    double2* x = input_;
    x[p_] = v;
    x[p_ + 1] = _mm_setzero_pd();
    p_ += 2;
    if (p_ >= b_) processBlock();
    return output_[2 * outPos_++].v;
  }

  int64_t windowSize() const { return n_; }
  int64_t blockLength() const { return b_; }
  // Steps from a value's entry to its leaving, kernel centre included.
  int64_t delay() const { return n_ / 2 + b_ / 2 - 1; }

 private:
  void processBlock();
  double2* accumulator(int64_t block) { return ring_ + (block % slots_) * layout_.points; }

  FirWorkspace* workspace_ = nullptr;
  double2* input_ = nullptr;
  double2* ring_ = nullptr;
  const RealTransforms<double2>* transforms_ = nullptr;
  const double2* kernel_ = nullptr;
  PartitionLayout layout_{};
  int64_t slots_ = 1;
  // Until a workspace comes, the sizes the first kernel is made for.
  int64_t n_ = kSmallestWindow;
  int64_t b_ = 2 * kSmallestWindow;
  int64_t p_ = 0;       // next input slot to fill: even, below B
  int64_t block_ = 0;   // the block being collected, counted modulo the slots
  // The output block being handed out: the even entries of an accumulator.
  const double2* output_ = nullptr;
  int64_t outPos_ = 0;  // next output entry to hand out: below B/2
};
