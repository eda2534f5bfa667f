// Window size, FIR block length and latency rules: pure functions of the
// host rate, block size and parameter steps.
#pragma once

#include <cstdint>

#include "engine/edition.h"

// Window size N for the QUIL and Resolution steps.
int64_t windowSizeFor(const Edition& edition, int64_t quilStep, int64_t resolutionStep);

// The most partitions the FIR stage cuts a kernel into when the host
// announces tiny blocks, and the least block length B that keeps to it:
// B/2 ≥ N/128 samples of the stage's rate.  The stage's cost per sample
// grows with the partitions (each block's spectrum meets every one of
// them), so this bounds it for blocks down to 1 frame, at the price of a
// latency of at most N/128 samples of the stage's rate more than such a
// block alone would give.  From kLeastBlockFromHostBlock frames on, B is
// the one the host's block size gives, unchanged.
inline constexpr int64_t kMostPartitions = 128;
inline constexpr int64_t kLeastBlockFromHostBlock = 256;
int64_t leastBlockLength(int64_t windowSize);

// FIR block length B as setBlockSize computes it (thresholds 50000 and
// 100000 inclusive above) and as a QUIL or Resolution change computes it
// (thresholds 50000 inclusive below, 100000 inclusive above).  Both double
// B with QUIL on and cap it at 2N; below kLeastBlockFromHostBlock frames
// they raise it to leastBlockLength; they make it even.
int64_t blockLengthOnBlockSize(int64_t hostRate, int64_t blockSize, int64_t quilStep,
                               int64_t windowSize);
int64_t blockLengthOnParameter(int64_t hostRate, int64_t blockSize, int64_t quilStep,
                               int64_t windowSize);

struct LatencyInputs {
  double hostRate;
  int64_t windowSize;
  int64_t blockLength;
  bool power;
  bool linPhase;
  bool quil;
  int32_t mode;  // 0, 1 or 2
};

// The own delay, in host samples, of the member that runs for these inputs.
int64_t actualLatency(const LatencyInputs& in);
LatencyFigures computeLatency(const Edition& edition, const LatencyInputs& in);
// The delay the host is told about (the effect record's initial delay).
int64_t initialDelayFor(const Edition& edition, const LatencyInputs& in);
