// Frequency weightings of the analyzer readout, in dB at the nominal
// one-third-octave frequencies.  Entry 0 is the 20 Hz band and entry 30 the
// 20 kHz band; entry 31 pads the table and is never read.
#pragma once

namespace analyzer {

inline constexpr int kWeightingEntries = 32;

extern const float weight_flat[kWeightingEntries];
// IEC 61672-1 A and C weightings, rounded to 0.1 dB.
extern const float weight_a[kWeightingEntries];
extern const float weight_c[kWeightingEntries];

// 1 selects A, 2 selects C, anything else is flat.
const float* weightingTable(int weighting);

}  // namespace analyzer
