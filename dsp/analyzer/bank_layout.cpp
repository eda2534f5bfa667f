/*
 * Scatters the sixteen band designs and the decimator tables into the four-lane coefficient
 * layout, and sets up, converts and reads the per-sample state. resetBankState must run before the
 * first sample so that levels start at the floor and the stage schedule is aligned, and readLevels
 * gathers the 31 levels into output order without the decimator lanes.
 */
#include "dsp/analyzer/bank_layout.h"

#include <cstring>

#include "dsp/analyzer/decimator_tables.h"

namespace analyzer {
namespace {

// Band lanes get the fixed numerator 1 - z^-2 (b1 0, b2 -1) whatever the design.
void setBandLane(SectionCoefficients (&sections)[kMaxSections], int lane,
                 const BandDesign& design) {
  for (int s = 0; s < kMaxSections; ++s) {
    SectionCoefficients& c = sections[s];
    c.a1.v[lane] = design.sections[s].a1;
    c.a2.v[lane] = design.sections[s].a2;
    c.b1.v[lane] = 0.0f;
    c.b2.v[lane] = -1.0f;
    c.gain.v[lane] = design.sections[s].gain;
  }
}

void setDecimatorLane(SectionCoefficients (&sections)[kMaxSections], int order) {
  const float* b = order == 2 ? fAAB_2 : fAAB_6;
  const float* a = order == 2 ? fAAA_2 : fAAA_6;
  const float* g = order == 2 ? fAAG_2 : fAAG_6;
  for (int s = 0; s < kMaxSections; ++s) {
    SectionCoefficients& c = sections[s];
    // Indices 3s + 1 and 3s + 2 skip b0 and a0, both 1 in the tables, matching the kernel's x +
    // b1*x1 + b2*x2 with its implicit unit b0.
    c.a1.v[kDecimatorLane] = a[3 * s + 1];
    c.a2.v[kDecimatorLane] = a[3 * s + 2];
    c.b1.v[kDecimatorLane] = b[3 * s + 1];
    c.b2.v[kDecimatorLane] = b[3 * s + 2];
    c.gain.v[kDecimatorLane] = g[s];
  }
}

void fill(Lanes& lanes, float value) {
  for (float& v : lanes.v) v = value;
}

}  // namespace

void buildBankCoefficients(BankCoefficients& out, float fs, int order) {
  BandDesign designs[kDesignCount];
  for (int d = 0; d < kDesignCount; ++d) designs[d] = designBand(fs, order, d);
  for (int group = 0; group < kGroups; ++group) {
    for (int lane = 0; lane < kLanes; ++lane) {
      setBandLane(out.top[group], lane, designs[topIndex(group, lane)]);
      // Output indices 23..30 minus 15 give designs 8..15; for example, group 0 lane 3 is index 23
      // and design 8.
      setBandLane(out.bottom[group], lane, designs[bottomIndex(group, lane) - 15]);
    }
  }
  // Filled once from stage 0's indices (designs 10, 9, 8); every octave stage shares them at its
  // own halved rate.
  for (int lane = 0; lane < kDecimatorLane; ++lane)
    setBandLane(out.stage, lane, designs[stageIndex(0, lane)]);
  setDecimatorLane(out.stage, order);
}

void resetBankState(BankState& state) {
  std::memset(static_cast<void*>(state.top), 0, sizeof state.top);
  std::memset(static_cast<void*>(state.stage), 0, sizeof state.stage);
  std::memset(static_cast<void*>(state.bottom), 0, sizeof state.bottom);
  for (Lanes& l : state.levelTop) fill(l, kLevelFloor);
  for (Lanes& l : state.levelStage) fill(l, kLevelFloor);
  for (Lanes& l : state.levelBottom) fill(l, kLevelFloor);
  for (float& d : state.decimated) d = 0.0f;
  // Stage k runs when its counter wraps to 0 on a multiple of 2^k samples;
  // starting at 2^k - 1 makes all stages run on the first sample, and the
  // bottom bank (counting to 32) on the seventeenth.
  for (int k = 0; k < kOctaveStages; ++k) state.counter[k] = (1u << k) - 1u;
  state.counter[kOctaveStages] = 15u;
}

void convertToMeanSquare(BankState& state) {
  auto convert = [](Lanes& lanes) {
    for (float& v : lanes.v) {
      // Small peaks end at the floor: L = 1e-5 gives 5e-11, below 1e-10.
      const float ms = v * v * 0.5f;
      v = ms > kLevelFloor ? ms : kLevelFloor;
    }
  };
  for (Lanes& l : state.levelTop) convert(l);
  for (Lanes& l : state.levelStage) convert(l);
  for (Lanes& l : state.levelBottom) convert(l);
}

void readLevels(const BankState& state, float* out) {
  for (int lane = 0; lane < kLanes; ++lane) {
    for (int group = 0; group < kGroups; ++group) {
      out[topIndex(group, lane)] = state.levelTop[group].v[lane];
      out[bottomIndex(group, lane)] = state.levelBottom[group].v[lane];
    }
    // The decimator lane has no output index, so each stage gives three levels, filling 8..22.
    if (lane == kDecimatorLane) continue;
    for (int k = 0; k < kOctaveStages; ++k) out[stageIndex(k, lane)] = state.levelStage[k].v[lane];
  }
}

}  // namespace analyzer
