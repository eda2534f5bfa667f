// How the analyzer's filter bank sits in four-lane vectors, shared by the
// vector and the scalar path.
//
// Each vector holds four bands, or three bands and a decimator, in reverse
// design order:
//   top bank     group 0: designs 3, 2, 1, 0   group 1: designs 7, 6, 5, 4  (at fs)
//   octave stage k:       designs 10, 9, 8 and the decimator                (at fs / 2^k)
//   bottom bank  group 0: designs 11, 10, 9, 8  group 1: 15, 14, 13, 12     (at fs / 32)
// Output index i (0 = 20 kHz band ... 30 = 20 Hz band) runs design i in the top
// bank, design 8 + (i - 8) % 3 in stage (i - 8) / 3, and design i - 15 in the
// bottom bank.
#pragma once

#include <cstdint>

#include "dsp/analyzer/band_design.h"
#include "dsp/analyzer/level_coefficients.h"

namespace analyzer {

inline constexpr int kLanes = 4;
inline constexpr int kBandCount = 31;
inline constexpr int kGroups = 2;  // vectors in the top and in the bottom bank
inline constexpr int kDecimatorLane = 3;
inline constexpr int kBottomFirstIndex = 23;
inline constexpr float kLevelFloor = 1e-10f;

struct alignas(16) Lanes {
  float v[kLanes];
};

// Section coefficients for four lanes: w = x + b1*x[n-1] + b2*x[n-2]
// - a1*w[n-1] - a2*w[n-2], output gain*w.  Band lanes have b1 = 0, b2 = -1.
struct SectionCoefficients {
  Lanes a1, a2, b1, b2, gain;
};

struct SectionHistory {
  Lanes x1, x2, w1, w2;
};

struct BankCoefficients {
  SectionCoefficients top[kGroups][kMaxSections];
  SectionCoefficients stage[kMaxSections];  // shared by all five octave stages
  SectionCoefficients bottom[kGroups][kMaxSections];
};

// Everything the per-sample code computes with: one complete configuration.
struct BankConfiguration {
  BankCoefficients bank;
  LevelCoefficients level;
  float rate = 0.0f;  // 0 while the analyzer is silent
  int sections = 1;   // filter order / 2
  int mode = 0;
  uint32_t flushCount = 0;
};

// What the per-sample code writes: histories, levels (decimator lanes too) and
// the stage schedule.
struct BankState {
  SectionHistory top[kGroups][kMaxSections];
  SectionHistory stage[kOctaveStages][kMaxSections];
  SectionHistory bottom[kGroups][kMaxSections];
  Lanes levelTop[kGroups];
  Lanes levelStage[kOctaveStages];
  Lanes levelBottom[kGroups];
  float decimated[kOctaveStages];  // latest decimator output of each stage
  uint32_t counter[kOctaveStages + 1];
};

constexpr int topIndex(int group, int lane) { return 4 * group + 3 - lane; }
constexpr int stageIndex(int stage, int lane) { return 8 + 3 * stage + 2 - lane; }
constexpr int bottomIndex(int group, int lane) { return kBottomFirstIndex + 4 * group + 3 - lane; }

// Fills every lane for a supported rate and filter order 2 or 6.
void buildBankCoefficients(BankCoefficients& out, float fs, int order);

// Histories cleared, levels at the floor, every octave stage due on the next
// sample and the bottom bank on the seventeenth.
void resetBankState(BankState& state);

// Carries peak levels into mean squares (L*L/2, the mean square of a sine of
// peak L), never below the floor.
void convertToMeanSquare(BankState& state);

// The 31 levels in output order.
void readLevels(const BankState& state, float* out);

}  // namespace analyzer
