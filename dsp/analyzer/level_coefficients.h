// Smoothing coefficients of the analyzer's level detectors.
#pragma once

namespace analyzer {

inline constexpr int kOctaveStages = 5;

// c = 1 - exp(-1 / (tau * r)) for the rate r at which each bank updates its
// levels: fs for the top bank and stage 0, fs / 2^k for stage k, fs / 32
// for the bottom bank.  tau (top and stages / bottom, seconds) by speed:
// 1: 0.25 / 0.25, 2: 1.0 / 1.0, 3: 0.15 / 0.3, 4: 0.25 / 0.5, else 0.125 / 0.125.
struct LevelCoefficients {
  float top = 0.0f;
  float stage[kOctaveStages] = {};
  float bottom = 0.0f;
};

LevelCoefficients levelCoefficients(float fs, int speed);

}  // namespace analyzer
