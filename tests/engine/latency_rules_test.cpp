// Window size, block length and latency rules, against the tables of values
// the engine must reproduce.
#include <gtest/gtest.h>

#include "editions/arden/arden_edition.h"
#include "engine/edition.h"
#include "engine/linear_phase/latency.h"

TEST(LatencyRules, BlockLengthFromTheBlockSize) {
  const struct {
    int64_t fs, bs, quil, n, b;
  } cases[] = {
      {44100, 512, 0, 4096, 1024},  {44100, 512, 1, 8192, 2048},  {96000, 512, 0, 4096, 512},
      {192000, 512, 0, 4096, 256},  {50000, 512, 0, 4096, 1024},  {100000, 512, 0, 4096, 512},
      {44100, 8192, 0, 4096, 8192},
      // An odd B is made even.
      {96000, 301, 0, 4096, 302}, {192000, 302, 0, 4096, 152},
      // Below 256 frames never below N/64 (at most 128 partitions of N/128)...
      {44100, 0, 0, 4096, 64},    {44100, 1, 0, 4096, 64},      {192000, 1, 0, 4096, 64},
      {44100, 31, 0, 4096, 64},   {44100, 33, 0, 4096, 66},     {44100, 1, 0, 16384, 256},
      {44100, 1, 1, 32768, 512},  {96000, 100, 0, 16384, 256},  {192000, 255, 0, 16384, 256},
      {44100, 200, 1, 32768, 800},
      // ... and from 256 on the block size's own B, however small beside N.
      {192000, 256, 0, 16384, 128}, {192000, 512, 0, 16384, 256}, {96000, 256, 0, 16384, 256},
      {192000, 256, 1, 32768, 256},
  };
  for (const auto& c : cases)
    EXPECT_EQ(blockLengthOnBlockSize(c.fs, c.bs, c.quil, c.n), c.b) << c.fs << " " << c.bs;
}

TEST(LatencyRules, BlockLengthFromAParameterChange) {
  EXPECT_EQ(blockLengthOnParameter(50000, 512, 0, 4096), 512);
  EXPECT_EQ(blockLengthOnBlockSize(50000, 512, 0, 4096), 1024);
  EXPECT_EQ(blockLengthOnParameter(100000, 512, 0, 4096), 256);
  EXPECT_EQ(blockLengthOnBlockSize(100000, 512, 0, 4096), 512);
  EXPECT_EQ(blockLengthOnParameter(99999, 512, 1, 8192), 1024);
  EXPECT_EQ(blockLengthOnParameter(44100, 1, 0, 8192), 128);
  EXPECT_EQ(blockLengthOnParameter(192000, 1, 1, 16384), 256);
  EXPECT_EQ(blockLengthOnParameter(192000, 255, 0, 16384), 256);
  EXPECT_EQ(blockLengthOnParameter(192000, 256, 0, 16384), 128);
}

TEST(LatencyRules, FiguresPerMode) {
  const Edition& arden = ardenEdition();
  LatencyInputs in{44100, 4096, 1024, true, true, false, 0};
  LatencyFigures f = computeLatency(arden, in);
  EXPECT_EQ(f.actual, 2559);
  EXPECT_EQ(f.reported, 2559);
  EXPECT_EQ(f.padding, 0);
  in.mode = 2;
  f = computeLatency(arden, in);
  EXPECT_EQ(f.reported, 24638);
  EXPECT_EQ(f.padding, 22079);
  in.mode = 1;
  EXPECT_EQ(computeLatency(arden, in).reported, 2559);
  EXPECT_EQ(initialDelayFor(arden, in), 63);

  LatencyInputs iir{44100, 4096, 1024, true, false, false, 1};
  f = computeLatency(arden, iir);
  EXPECT_EQ(f.reported, 63);
  EXPECT_EQ(f.padding, 63);
  iir.quil = true;
  f = computeLatency(arden, iir);
  EXPECT_EQ(f.actual, 63);
  EXPECT_EQ(f.padding, 0);

  LatencyInputs off{44100, 4096, 1024, false, true, false, 2};
  f = computeLatency(arden, off);
  EXPECT_EQ(f.reported, 24638);
  EXPECT_EQ(f.padding, 24638);
}

TEST(LatencyRules, LargestSettingsReachTheCompensatedLatency) {
  const Edition& arden = ardenEdition();
  LatencyInputs low{44100, 32768, 65536, true, true, true, 2};
  EXPECT_EQ(computeLatency(arden, low).actual, 24638);
  EXPECT_EQ(computeLatency(arden, low).padding, 0);
  LatencyInputs mid{96000, 16384, 32768, true, true, false, 2};
  EXPECT_EQ(computeLatency(arden, mid).actual, 49276);
  EXPECT_EQ(computeLatency(arden, mid).padding, 0);
  // One sample longer than the compensated latency: reported as it is.
  LatencyInputs high{192000, 16384, 32768, true, true, false, 2};
  LatencyFigures f = computeLatency(arden, high);
  EXPECT_EQ(f.actual, 98555);
  EXPECT_EQ(f.reported, 98555);
  EXPECT_EQ(f.padding, 0);
}

TEST(LatencyRules, ActualLatencyFollowsTheMemberThatRuns) {
  // Between 50 and 80 kHz the host-rate member runs: its delay N/2 + B/2 − 1,
  // not the next range's.
  LatencyInputs in{64000, 4096, 1024, true, true, false, 0};
  EXPECT_EQ(actualLatency(in), 2559);
  in.linPhase = false;
  in.quil = true;
  EXPECT_EQ(actualLatency(in), 63);
  // Half the host rate between 80 and 170 kHz: 126 + 2·(N/2 + B/2 − 1).
  in.hostRate = 150000;
  in.linPhase = true;
  in.quil = false;
  EXPECT_EQ(actualLatency(in), 5244);
}

TEST(LatencyRules, WindowSizes) {
  const Edition& arden = ardenEdition();
  EXPECT_EQ(windowSizeFor(arden, 0, 0), 4096);
  EXPECT_EQ(windowSizeFor(arden, 1, 0), 8192);
  EXPECT_EQ(windowSizeFor(arden, 0, 2), 16384);
  EXPECT_EQ(windowSizeFor(arden, 1, 2), 32768);
}
