#include "engine/linear_phase/real_transforms.h"

#include <cassert>
#include <cstdlib>

namespace {

#define VELORA_REAL_SET(N, TWO_N)                                                      \
  RealTransforms<double>{N, fftr8_##TWO_N, fftr8_un##TWO_N, fftr8_mul##TWO_N,          \
                         fftr8_scale##TWO_N}
#define VELORA_REAL_SET_SSE(N, TWO_N)                                                  \
  RealTransforms<double2>{N, fftr8SSE_##TWO_N, fftr8SSE_un##TWO_N, fftr8SSE_mul##TWO_N, \
                          fftr8SSE_scale##TWO_N}

constexpr RealTransforms<double> kScalar[] = {
    VELORA_REAL_SET(4096, 8192), VELORA_REAL_SET(8192, 16384), VELORA_REAL_SET(16384, 32768),
    VELORA_REAL_SET(32768, 65536)};
constexpr RealTransforms<double2> kTwoLane[] = {
    VELORA_REAL_SET_SSE(4096, 8192), VELORA_REAL_SET_SSE(8192, 16384),
    VELORA_REAL_SET_SSE(16384, 32768), VELORA_REAL_SET_SSE(32768, 65536)};

#undef VELORA_REAL_SET
#undef VELORA_REAL_SET_SSE

int indexFor(int64_t windowSize) {
  switch (windowSize) {
    case 4096:
      return 0;
    case 8192:
      return 1;
    case 16384:
      return 2;
    case 32768:
      return 3;
    default:
      return -1;
  }
}

template <typename T, size_t K>
const RealTransforms<T>& pick(const RealTransforms<T> (&table)[K], int64_t windowSize) {
  const int i = indexFor(windowSize);
  assert(i >= 0 && "no transform for this window size");
  if (i < 0) std::abort();
  return table[i];
}

}  // namespace

bool isTransformWindowSize(int64_t windowSize) { return indexFor(windowSize) >= 0; }

template <>
const RealTransforms<double>& transformsForWindow<double>(int64_t windowSize) {
  return pick(kScalar, windowSize);
}

template <>
const RealTransforms<double2>& transformsForWindow<double2>(int64_t windowSize) {
  return pick(kTwoLane, windowSize);
}
