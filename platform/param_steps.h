// Mapping between normalized parameter values and discrete steps.  A stored
// value always maps back to the step it was made from:
// paramContToLong(paramLongToCont(i, n), n) == i for every i < n.
#pragma once

#include <cstdint>

// Step of v among n steps: n·v in single precision, truncated; n - 1 at most.
// NaN and negative values give step 0.
int32_t paramContToLong(float v, int32_t n);
// Centre of step i among n: i/n + 0.5/n in single precision.
float paramLongToCont(int32_t i, int32_t n);
