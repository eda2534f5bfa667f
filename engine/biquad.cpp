/*
 * Turns a band's shape, frequency, Q, gain and rate into section coefficients by shared
 * bilinear-transform terms. It also maps a normalized q to Q, checks coefficients for finiteness
 * and evaluates a section's squared magnitude at a plot point.
 */
#include "engine/biquad.h"

#include <cmath>

#include "engine/parameter_index.h"

double designQ(int64_t typeStep, double q) {
  // At q = 0, 0.5 and 1 a peaking band gets 0.05, 1 and 20; the other shapes get about 0.354,
  // 0.707 and 1.414.
  if (typeStep == kPeaking) return std::pow(20.0, 2.0 * q - 1.0);
  return std::pow(2.0, 2.0 * q - 1.5);
}

BiquadCoefficients designBiquad(BiquadShape shape, double f, double Q, double gainDb, double fs) {
  const double limit = 0.49 * fs;
  // Written as !(f < limit) so that a NaN frequency is clamped as well; at 48000 Hz the limit is
  // 23520 Hz.
  if (!(f < limit)) f = limit;

  const double w = 6.283185307179586 * f / fs;
  // A is the square root of the linear gain: +6 dB gives about 1.413.
  const double A = std::pow(10.0, gainDb / 40.0);
  const double c = std::cos(w);
  const double s = std::sin(w);
  // K equals cot(w/2); only the first-order shapes use it.
  const double K = (1.0 + c) / s;
  const double alpha = s / (2.0 * Q);
  const double beta = (std::sqrt(A) / Q) * s;

  switch (shape) {
    case BiquadShape::kHighPass1:
      return {K / (K + 1.0), -(K / (K + 1.0)), 0.0, (1.0 - K) / (K + 1.0), 0.0};
    case BiquadShape::kHighPass2: {
      const double b0 = (1.0 + c) / (2.0 * (1.0 + alpha));
      return {b0, -2.0 * b0, b0, -2.0 * c / (1.0 + alpha), (1.0 - alpha) / (1.0 + alpha)};
    }
    case BiquadShape::kLowShelf: {
      const double D = (A + 1.0) + (A - 1.0) * c + beta;
      return {A * ((A + 1.0) - (A - 1.0) * c + beta) / D, 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / D,
              A * ((A + 1.0) - (A - 1.0) * c - beta) / D, -2.0 * ((A - 1.0) + (A + 1.0) * c) / D,
              ((A + 1.0) + (A - 1.0) * c - beta) / D};
    }
    case BiquadShape::kPeaking: {
      // In the peaking section a1 equals b1, so one value serves both.
      const double P = 1.0 + alpha / A;
      const double b1 = -2.0 * c / P;
      return {(1.0 + alpha * A) / P, b1, (1.0 - alpha * A) / P, b1, (1.0 - alpha / A) / P};
    }
    case BiquadShape::kHighShelf: {
      const double H = (A + 1.0) - (A - 1.0) * c + beta;
      return {A * ((A + 1.0) + (A - 1.0) * c + beta) / H, -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / H,
              A * ((A + 1.0) + (A - 1.0) * c - beta) / H, 2.0 * ((A - 1.0) - (A + 1.0) * c) / H,
              ((A + 1.0) - (A - 1.0) * c - beta) / H};
    }
    case BiquadShape::kLowPass1: {
      const double b0 = 1.0 / (K + 1.0);
      return {b0, b0, 0.0, (1.0 - K) / (K + 1.0), 0.0};
    }
    case BiquadShape::kLowPass2: {
      const double b0 = (1.0 - c) / (2.0 * (1.0 + alpha));
      return {b0, 2.0 * b0, b0, -2.0 * c / (1.0 + alpha), (1.0 - alpha) / (1.0 + alpha)};
    }
  }
  // Reached only for a shape value outside the listed cases, which gets the identity section.
  return kIdentitySection;
}

bool isFinite(const BiquadCoefficients& c) {
  return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) &&
         std::isfinite(c.a1) && std::isfinite(c.a2);
}

float squaredMagnitude(const BiquadCoefficients& c, double cw, double sw, double c2, double s2) {
  // With z⁻¹ = e^(−jw) the imaginary parts carry a minus sign that the squares drop, so both are
  // formed positive.
  const double nr = c.b0 + c.b1 * cw + c.b2 * c2;
  const double ni = c.b1 * sw + c.b2 * s2;
  const double dr = 1.0 + c.a1 * cw + c.a2 * c2;
  const double di = c.a1 * sw + c.a2 * s2;
  return static_cast<float>((nr * nr + ni * ni) / (dr * dr + di * di));
}
