// Design of one biquad section of a band, at the internal sample rate.
// Coefficients are stored divided by a0: y = b0·x + b1·x1 + b2·x2 − a1·y1 − a2·y2.
#pragma once

#include <cstdint>

struct BiquadCoefficients {
  double b0, b1, b2, a1, a2;
};

inline constexpr BiquadCoefficients kIdentitySection{1.0, 0.0, 0.0, 0.0, 0.0};

// The Q of a band: peaking 20^(2q − 1) (0.05 to 20), every other shape
// 2^(2q − 1.5) (0.3536 to 1.4142), q being the normalized value.
double designQ(int64_t typeStep, double q);

// One section of the shape given by the type step (0..6; 7..13 are off and
// give the identity) at f Hz, Q value q, gain in dB per section, rate fs.
// Every computed coefficient passes the subnormal guard (x + 1e-18) − 1e-18.
// A frequency at or above 0.49·fs is designed at 0.49·fs, and a section that
// would not be finite is the identity.
BiquadCoefficients designSection(int64_t typeStep, double f, double q, double gainDb, double fs);

// 20·log10 of the squared magnitude of one section at a plot point: the
// gain of the band's two identical sections.  The ratio in double, the
// logarithm and the product in single precision; the value kept within the
// curves' range.
float sectionCurveDb(const BiquadCoefficients& c, double cosW, double sinW, double cos2W,
                     double sin2W);
