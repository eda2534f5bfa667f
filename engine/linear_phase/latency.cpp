#include "engine/linear_phase/latency.h"

#include <algorithm>

#include "engine/linear_phase/member_paths.h"

namespace {

// The FIR stage consumes B/2 new samples per block: B must be even, and,
// for a host block of fewer than kLeastBlockFromHostBlock frames, at least
// leastBlockLength so that tiny host blocks do not cut the kernel into more
// partitions than real time allows.
int64_t finishBlockLength(int64_t b, int64_t blockSize, int64_t quilStep, int64_t windowSize) {
  if (quilStep) b *= 2;
  b = std::min(b, 2 * windowSize);
  if (blockSize < kLeastBlockFromHostBlock) b = std::max(b, leastBlockLength(windowSize));
  return b + (b & 1);
}

}  // namespace

int64_t leastBlockLength(int64_t windowSize) { return windowSize / (kMostPartitions / 2); }

int64_t windowSizeFor(const Edition& edition, int64_t quilStep, int64_t resolutionStep) {
  int64_t shift = quilStep + (edition.resolutionSetsWindow ? resolutionStep : 0);
  return std::min<int64_t>(int64_t{4096} << shift, edition.maxWindowSize);
}

int64_t blockLengthOnBlockSize(int64_t fs, int64_t bs, int64_t quilStep, int64_t windowSize) {
  int64_t b;
  if (fs <= 50000)
    b = 2 * bs;
  else if (fs <= 100000)
    b = (2 * bs) / 2;
  else
    b = (2 * bs) / 4;
  return finishBlockLength(b, bs, quilStep, windowSize);
}

int64_t blockLengthOnParameter(int64_t fs, int64_t bs, int64_t quilStep, int64_t windowSize) {
  int64_t b;
  if (fs < 50000)
    b = 2 * bs;
  else if (fs <= 99999)
    b = bs;
  else
    b = bs / 2;
  return finishBlockLength(b, bs, quilStep, windowSize);
}

int64_t actualLatency(const LatencyInputs& in) {
  if (!in.power) return 0;
  return ownDelay(choosePath(in.linPhase, in.quil, in.hostRate), in.windowSize, in.blockLength);
}

LatencyFigures computeLatency(const Edition& edition, const LatencyInputs& in) {
  const int64_t actual = actualLatency(in);
  const double fs = in.hostRate;
  switch (in.mode) {
    case 0:
      return {actual, actual, 0};
    case 1:
      if (fs < 50000 && !in.linPhase) return {63, actual, (in.quil && in.power) ? 0 : 63};
      return {actual, actual, 0};
    default: {
      const int range = fs < 50000 ? 0 : (fs < 100000 ? 1 : 2);
      // A path longer than the compensated latency reports its own delay
      // rather than be late.
      const int64_t reported = std::max(edition.compensatedLatency[range], actual);
      return {reported, actual, reported - actual};
    }
  }
}

int64_t initialDelayFor(const Edition& edition, const LatencyInputs& in) {
  switch (in.mode) {
    case 0:
      return 0;
    case 1:
      return in.hostRate < 50000 ? 63 : 0;
    default:
      return computeLatency(edition, in).reported;
  }
}
