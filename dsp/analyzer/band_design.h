// One-third-octave band-pass designs of the analyzer's filter bank.
//
// Design d has the centre 1000 * 2^((13 - d) / 3) Hz at the rate it is
// designed for; run at fs / 2^k it serves the band k octaves lower, which is
// how the octave stages and the bottom bank reuse designs 8 and up.
#pragma once

namespace analyzer {

// Designs 0..7 feed the top bank, 8..10 every octave stage, 8..15 the bottom bank.
inline constexpr int kDesignCount = 16;
inline constexpr int kMaxSections = 3;

// One section: w = x - x[n-2] - a1*w[n-1] - a2*w[n-2], output gain * w.
// A section that a design does not use keeps a1 = a2 = 0 and gain 1.
struct BandSection {
  float a1 = 0.0f;
  float a2 = 0.0f;
  float gain = 1.0f;
};

struct BandDesign {
  BandSection sections[kMaxSections];
};

// The host rates the bank has designs for (exact comparison).
bool isSupportedRate(float fs);

// Centre frequency in Hz of design d at the rate it is designed for.
double designCentre(int design);

// Butterworth band-pass by the bilinear transform with both edges prewarped.
// Order 6 (three sections, from a third-order low-pass prototype): -3 dB
// edges a third of an octave apart, the two complex-pole sections first, the
// real-pole section last with gain (1 - a2) / 2, the first two sharing the
// gain that makes the cascade 1 at the centre.  Order 2 (one section, from a
// first-order prototype): edges centre * 2^(+-1/11), gain (1 - a2) / 2.
// Any order other than 2 is taken as 6.
BandDesign designBand(double fs, int order, int design);

}  // namespace analyzer
