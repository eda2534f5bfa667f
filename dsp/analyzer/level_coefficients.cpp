/*
 * Derives the level detectors' smoothing coefficients from the sample rate and a speed setting,
 * one coefficient for each rate at which a bank updates its levels.
 */
#include "dsp/analyzer/level_coefficients.h"

#include <cmath>

namespace analyzer {
namespace {

struct TimeConstants {
  double bank;
  double bottom;
};

TimeConstants timeConstants(int speed) {
  switch (speed) {
    case 1:
      return {0.25, 0.25};
    case 2:
      return {1.0, 1.0};
    case 3:
      return {0.15, 0.3};
    case 4:
      return {0.25, 0.5};
    default:
      return {0.125, 0.125};
  }
}

float coefficient(double tau, double rate) {
  // expm1 keeps precision when 1 / (tau * rate) is tiny: tau 0.125 at 48000 Hz gives about
  // 1.67e-4.
  return static_cast<float>(-std::expm1(-1.0 / (tau * rate)));
}

}  // namespace

LevelCoefficients levelCoefficients(float fs, int speed) {
  const TimeConstants tau = timeConstants(speed);
  const double rate = fs;
  LevelCoefficients out;
  out.top = coefficient(tau.bank, rate);
  for (int k = 0; k < kOctaveStages; ++k) out.stage[k] = coefficient(tau.bank, rate / (1 << k));
  out.bottom = coefficient(tau.bottom, rate / 32.0);
  return out;
}

}  // namespace analyzer
