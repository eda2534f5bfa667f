// Where the plot points fall in a 65536-point real spectrum, for the four
// rate groups 44.1, 48, 88.2 and 96 kHz: for point k at internal rate R,
// x = 20·1000^(k/453)·65536/R and j = ⌊x⌋; A[k] and B[k] are the even
// positions (≥ 2) of the scrambled spectrum whose pairs hold bin j and bin
// j + 1 (or their mirrors 65536 − j), and W[k] = x − j is the weight of the
// B bin.  Computed once, immutable after.
#pragma once

#include <cstdint>

#include "engine/twiddles.h"

inline constexpr unsigned kCurveTransformSize = 65536;

struct BinTable {
  double rate;
  uint64_t a[kPlotPoints];
  uint64_t b[kPlotPoints];
  float w[kPlotPoints];
};

// The group's table: 48000, 88200 and 96000 Hz (compared exactly) select
// their own, every other internal rate the 44.1 kHz one.
const BinTable& binTableFor(double internalRate);
