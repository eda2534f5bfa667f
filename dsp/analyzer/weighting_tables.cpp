/*
 * Holds the dB offsets that SPAN::getBins adds to each band, one table per weighting, and picks
 * one by a selector. The tables run from 20 Hz upward, while getBins writes from 20 kHz downward,
 * so it reads entry kBands-1-i for output i.
 */
#include "dsp/analyzer/weighting_tables.h"

namespace analyzer {

const float weight_flat[kWeightingEntries] = {};

// 20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
// 800 Hz, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5, 16, 20 kHz.
const float weight_a[kWeightingEntries] = {
    -50.5f, -44.7f, -39.4f, -34.6f, -30.2f, -26.2f, -22.5f, -19.1f, -16.1f, -13.4f, -10.9f,
    -8.6f,  -6.6f,  -4.8f,  -3.2f,  -1.9f,  -0.8f,  0.0f,   0.6f,   1.0f,   1.2f,   1.3f,
    1.2f,   1.0f,   0.5f,   -0.1f,  -1.1f,  -2.5f,  -4.3f,  -6.6f,  -9.3f,  0.0f};

const float weight_c[kWeightingEntries] = {
    -6.2f, -4.4f, -3.0f, -2.0f, -1.3f, -0.8f, -0.5f, -0.3f, -0.2f, -0.1f, 0.0f,
    0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  -0.1f, -0.2f, -0.3f,
    -0.5f, -0.8f, -1.3f, -2.0f, -3.0f, -4.4f, -6.2f, -8.5f, -11.2f, 0.0f};

// Any value other than 1 or 2, negative ones included, falls back to the flat table, so the
// returned pointer is never null.
const float* weightingTable(int weighting) {
  switch (weighting) {
    case 1:
      return weight_a;
    case 2:
      return weight_c;
    default:
      return weight_flat;
  }
}

}  // namespace analyzer
