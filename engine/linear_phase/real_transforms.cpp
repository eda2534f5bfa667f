/*
 * Looks up real transforms by size in two constant tables, one scalar and one two-lane, each
 * holding the fifteen powers of two from 4 to 65536 points. Every lookup checks the size first and
 * stops the program when no entry fits. A window size is checked against its own narrower range
 * and then looked up at twice its size.
 */
#include "engine/linear_phase/real_transforms.h"

#include <bit>
#include <cassert>
#include <cstdlib>

namespace {

#define VELORA_REAL_SET(N) RealTransforms<double>{N, fftr8_##N, fftr8_un##N, fftr8_mul##N, fftr8_scale##N}
#define VELORA_REAL_SET_SSE(N) \
  RealTransforms<double2>{N, fftr8SSE_##N, fftr8SSE_un##N, fftr8SSE_mul##N, fftr8SSE_scale##N}
#define VELORA_ALL_SIZES(SET)                                                                   \
  {SET(4),    SET(8),    SET(16),   SET(32),    SET(64),    SET(128),   SET(256),  SET(512), \
   SET(1024), SET(2048), SET(4096), SET(8192), SET(16384), SET(32768), SET(65536)}

// Entry k holds the transforms of 4 << k points.
constexpr RealTransforms<double> kScalar[] = VELORA_ALL_SIZES(VELORA_REAL_SET);
constexpr RealTransforms<double2> kTwoLane[] = VELORA_ALL_SIZES(VELORA_REAL_SET_SSE);

#undef VELORA_REAL_SET
#undef VELORA_REAL_SET_SSE
#undef VELORA_ALL_SIZES

bool isPowerOfTwoIn(int64_t v, int64_t least, int64_t most) {
  return v >= least && v <= most && std::has_single_bit(static_cast<uint64_t>(v));
}

bool hasTransforms(int64_t points) {
  return isPowerOfTwoIn(points, kSmallestTransform, kLargestTransform);
}

template <typename T, size_t K>
const RealTransforms<T>& pick(const RealTransforms<T> (&table)[K], int64_t points) {
  assert(hasTransforms(points) && "no transform of this size");
  // The abort stays in builds where the assert is compiled out, so a bad size never indexes past
  // the table.
  if (!hasTransforms(points)) std::abort();
  // The index is the exponent less two: 4 points (countr_zero 2) is entry 0, and 65536
  // (countr_zero 16) is entry 14, the last.
  return table[std::countr_zero(static_cast<uint64_t>(points)) - 2];
}

}  // namespace

bool isTransformWindowSize(int64_t windowSize) {
  return isPowerOfTwoIn(windowSize, kSmallestWindow, kLargestWindow);
}

template <>
const RealTransforms<double>& transformsOfSize<double>(int64_t points) {
  return pick(kScalar, points);
}

template <>
const RealTransforms<double2>& transformsOfSize<double2>(int64_t points) {
  return pick(kTwoLane, points);
}

template <typename T>
const RealTransforms<T>& transformsForWindow(int64_t windowSize) {
  assert(isTransformWindowSize(windowSize) && "no transform for this window size");
  if (!isTransformWindowSize(windowSize)) std::abort();
  // A window of N samples uses 2N points: 4096 gives 8192, which is entry 11, and 32768 gives
  // 65536, which is still in range.
  return transformsOfSize<T>(2 * windowSize);
}

template const RealTransforms<double>& transformsForWindow<double>(int64_t);
template const RealTransforms<double2>& transformsForWindow<double2>(int64_t);
