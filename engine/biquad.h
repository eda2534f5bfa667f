// One biquad section of a band: the shapes the bands offer, designed by the
// bilinear transform at a given rate.  Coefficients are stored divided by
// a0: y = b0·x + b1·x1 + b2·x2 − a1·y1 − a2·y2.  Every edition designs its
// bands from these; what it does with them (guards, a second stage) is its
// own.
#pragma once

#include <cstdint>

struct BiquadCoefficients {
  double b0, b1, b2, a1, a2;
  bool operator==(const BiquadCoefficients&) const = default;
};

inline constexpr BiquadCoefficients kIdentitySection{1.0, 0.0, 0.0, 0.0, 0.0};

enum class BiquadShape {
  kHighPass1,  // first order
  kHighPass2,
  kLowShelf,
  kPeaking,
  kHighShelf,
  kLowPass1,  // first order
  kLowPass2,
};

// The Q of a band: peaking 20^(2q − 1) (0.05 to 20), every other shape
// 2^(2q − 1.5) (0.3536 to 1.4142), q being the normalized value.
double designQ(int64_t typeStep, double q);

// The section of a shape at f Hz with quality Q and gain in dB (shelves and
// peak) at rate fs, as computed, without any guard.  A frequency at or above
// 0.49·fs is designed at 0.49·fs: above Nyquist the section would be
// unstable.  The result may still not be finite (a zero Q, a rate of 0).
BiquadCoefficients designBiquad(BiquadShape shape, double f, double Q, double gainDb, double fs);

bool isFinite(const BiquadCoefficients& c);

// |H|² of a section at a plot point (cosines and sines of w and 2w): the
// squared magnitudes of numerator and denominator in double, their ratio
// rounded to single precision, ready for the curves' logarithm.
float squaredMagnitude(const BiquadCoefficients& c, double cosW, double sinW, double cos2W,
                       double sin2W);
