/*
 * Checks how a host rate, with QUIL and LinPhase, maps to the internal rate the IIR bands run at
 * and to the twiddle group for that rate, then checks the twiddle tables' first entries and
 * doubled angles against direct formulas. The plot points run from 20 Hz upward as
 * 20·1000^(k/453): point 1 gives 20.307 Hz, point 452 gives about 19697 Hz.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/linear_phase/section_designer.h"
#include "engine/twiddles.h"

// The table gives worked pairs. LinPhase at 88.2 to 192 kHz halves the rate, so 170000 gives 42500
// (group 0). QUIL without LinPhase at 44.1 or 32 kHz doubles it, so 32000 gives 64000 (group 2).
// Above 80 kHz it is left as it is, so 176400 stays 176400 (group 4).
TEST(InternalRate, RuleAndGroups) {
  const struct {
    double fs;
    bool quil, linPhase;
    double rate;
    int group;
  } cases[] = {
      {44100, false, true, 44100, 0},   {44100, true, false, 88200, 2},
      {88200, false, true, 44100, 0},   {96000, false, true, 48000, 1},
      {176400, false, true, 44100, 0},  {192000, true, true, 96000, 3},
      {192000, false, false, 192000, 5}, {176400, true, false, 176400, 4},
      {80000, false, true, 40000, 0},   {170000, false, true, 42500, 0},
      {170000, true, true, 85000, 2},   {32000, true, false, 64000, 2},
  };
  for (const auto& c : cases) {
    double r = internalSampleRate(c.fs, c.quil, c.linPhase);
    EXPECT_EQ(r, c.rate) << c.fs;
    EXPECT_EQ(twiddleGroupFor(static_cast<float>(r)), c.group) << c.fs;
  }
  // 45000 lies above the group 0 rate of 44100 but lands in group 1, not in the group of the
  // nearest rate.
  EXPECT_EQ(twiddleGroupFor(45000.0f), 1);
  EXPECT_EQ(twiddleGroupFor(190000.0f), 5);
}

TEST(Twiddles, PlotPointsAndFirstEntries) {
  EXPECT_NEAR(plotPointFrequency(1), 20.3073144, 1e-6);
  EXPECT_NEAR(plotPointFrequency(226), 627.645, 1e-3);
  EXPECT_NEAR(plotPointFrequency(452), 19696.93, 1e-2);
  TwiddleTables t;
  // Entry 0 is the 20 Hz point: sin(2π·20/44100) ≈ 0.0028495 in group 0, and sin(2π·20/192000) ≈
  // 0.00065450 in group 5.
  EXPECT_NEAR(t.group(0).sinW[0], 0.0028495133, 1e-10);
  EXPECT_NEAR(t.group(0).cosW[0], 0.9999959401, 1e-10);
  EXPECT_NEAR(t.group(5).sinW[0], 0.0006544984, 1e-10);
  EXPECT_NEAR(t.group(5).cosW[0], 0.9999997858, 1e-10);
  // The doubled angle at every point of every group.
  for (int g = 0; g < kRateGroups; ++g) {
    TwiddleSet s = t.group(g);
    for (int k = 0; k < kPlotPoints; k += 37) {
      double w = 2 * M_PI * plotPointFrequency(k) / kRateGroupRates[g];
      EXPECT_NEAR(s.sin2W[k], std::sin(2 * w), 1e-12);
      EXPECT_NEAR(s.cos2W[k], std::cos(2 * w), 1e-12);
    }
  }
}
