// The FIR stage of the linear-phase members: one linear-phase FIR filter of
// N + 1 taps applied by FFT overlap-add, both internal channels at once (one
// per lane).  Plain state over plain buffers, run on the audio thread only,
// at whatever internal rate its member runs; the member hands it one
// two-lane value per step and gets one back.
//
// Each frame collects B/2 new samples as time samples 0 … B/2 − 1 of a
// 2N-point real transform (interleaved-halves layout: slot 2m holds time m,
// slot 2m + 1 time m + N), multiplies its spectrum by the kernel's and
// transforms back; the first B/2 samples of the result, plus the tail kept
// from earlier frames, are the next output block, and the rest joins the
// tail.  Every value spends N/2 + B/2 − 1 steps in the stage (the kernel's
// centre is at time N/2).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "platform/aligned_buffer.h"
#include "dsp/fft/fft_types.h"
#include "engine/linear_phase/real_transforms.h"

class FirStage {
 public:
  // Buffers for window sizes up to maxWindowSize, allocated here only.
  explicit FirStage(int64_t maxWindowSize);

  // Window size N (a transform size) and block length B (even, 2 ≤ B ≤ 2N)
  // for the coming frames.  A change of either starts the stage afresh, as
  // clear() does; the same sizes again change nothing.
  void configure(int64_t windowSize, int64_t blockLength);
  // The kernel spectrum (2N values, scaled: see LinearKernel) that frames
  // processed from now on multiply by.  It must stay unchanged while set.
  void setKernel(const double2* spectrum) { kernel_ = spectrum; }
  // Zeroes the frame, the output block and the tail; the next frame starts
  // empty and the output position returns to the block's start.
  void clear();

  // One step: takes the next input pair and answers the next output pair.
  __m128d step(__m128d v) {
    double2* f = frame_.data();
    f[p_] = v;
    f[p_ + 1] = _mm_setzero_pd();
    p_ += 2;
    if (p_ >= b_) processFrame();
    return output_[static_cast<size_t>(outPos_++)].v;
  }

  int64_t windowSize() const { return n_; }
  int64_t blockLength() const { return b_; }
  // Steps from a value's entry to its leaving, kernel centre included.
  int64_t delay() const { return n_ / 2 + b_ / 2 - 1; }

 private:
  void processFrame();
  static void dropBadChannels(double2* f, int64_t count);

  AlignedBuffer<double2> frame_;    // 2N slots used
  AlignedBuffer<double2> output_;   // B/2 used
  AlignedBuffer<double2> overlap_;  // N used: the tail, from the next block's first sample on
  int64_t maxWindowSize_;
  const RealTransforms<double2>* transforms_ = nullptr;
  const double2* kernel_ = nullptr;
  int64_t n_ = 0;
  int64_t b_ = 2;
  int64_t p_ = 0;       // next frame slot to fill: even, below B
  int64_t outPos_ = 0;  // next output entry to hand out: below B/2
};
