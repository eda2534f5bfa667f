// SPAN on the audio thread: taking over configurations and running samples.
#include <cmath>

#include "dsp/analyzer/bank_kernel.h"
#include "dsp/analyzer/span_analyzer.h"

using namespace analyzer;

void SPAN::run(float x) { runSSE(x); }

void SPAN::runSSE(float x) {
  if (beginSample(x)) runVectorBank(state_, *active_, appliedMode_, x, published_);
}

void SPAN::runFloat(float x) {
  if (beginSample(x)) runScalarBank(state_, *active_, appliedMode_, x, published_);
}

// Applies a waiting configuration first (so a silent analyzer wakes up on
// the sample that brings a supported rate); answers whether to run.
bool SPAN::beginSample(float& x) {
  if (handover_.hasNew()) takePending();
  if (!(active_->rate >= 1000.0f)) return false;
  if (!std::isfinite(x)) x = 0.0f;
  return true;
}

void SPAN::takePending() {
  active_ = &handover_.acquire();
  const bool flushNow = active_->flushCount != appliedFlushCount_;
  const bool toMeanSquare = !flushNow && appliedMode_ == 0 && active_->mode == 1;
  if (!flushNow && !toMeanSquare && active_->mode == appliedMode_) return;

  // Levels and their mode change together: readers retry across this.  The
  // release stores below keep the odd count ahead of every new value.
  const uint32_t seq = readoutSeq_.load(std::memory_order_relaxed);
  readoutSeq_.store(seq + 1u, std::memory_order_relaxed);
  if (flushNow) {
    resetBankState(state_);
    appliedFlushCount_ = active_->flushCount;
  } else if (toMeanSquare) {
    convertToMeanSquare(state_);
  }
  appliedMode_ = active_->mode;
  readoutMode_.store(appliedMode_, std::memory_order_release);
  readoutFlush_.store(appliedFlushCount_, std::memory_order_release);
  publishLevels();
  readoutSeq_.store(seq + 2u, std::memory_order_release);
}

void SPAN::publishLevels() {
  float levels[kBands];
  readLevels(state_, levels);
  for (int i = 0; i < kBands; ++i) published_[i].store(levels[i], std::memory_order_release);
}
