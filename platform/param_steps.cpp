/*
 * Maps normalized values to step indices and back, storing each step as its centre.
 */
#include "platform/param_steps.h"

#include <cmath>

int32_t paramContToLong(float v, int32_t n) {
  if (n <= 0) return 0;
  float t = static_cast<float>(n) * v;
  if (!(t > 0.0f)) return 0;  // NaN, zero and negative values
  // v = 1 gives t = n, clamped to the last step.
  if (t >= static_cast<float>(n)) return n - 1;
  return static_cast<int32_t>(t);
}

float paramLongToCont(int32_t i, int32_t n) {
  if (n <= 0) return 0.0f;
  float count = static_cast<float>(n);
  // For n = 4 and i = 1: 0.25 + 0.125 = 0.375, and 4 · 0.375 = 1.5 truncates back to 1.
  return static_cast<float>(i) / count + 0.5f / count;
}
