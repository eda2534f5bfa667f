/*
 * Checks how a continuous parameter value maps to one of n steps and back: values clamp into steps
 * 0 to n-1, NaN falls to 0, and each step maps back to its centre.
 */
#include "platform/param_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ParamSteps, ContToLongCases) {
  struct Case {
    float v;
    int32_t n;
    int32_t step;
  } cases[] = {
      {1.0f, 2, 1},   {1.0f, 14, 13},  {0.0f, 16, 0},  {0.5f, 3, 1},
      {0.999f, 2, 1}, {0.4999f, 2, 0}, {1.5f, 3, 2},   {-0.5f, 3, 0},
      {-1e-9f, 256, 0},
  };
  // Each step covers 1/n of the range, so 1.0 with 2 steps would be step 2 and clamps to 1.
  for (const Case& c : cases) EXPECT_EQ(paramContToLong(c.v, c.n), c.step) << c.v << " " << c.n;
  EXPECT_EQ(paramContToLong(std::numeric_limits<float>::quiet_NaN(), 16), 0);
  EXPECT_EQ(paramContToLong(-std::numeric_limits<float>::infinity(), 16), 0);
  EXPECT_EQ(paramContToLong(std::numeric_limits<float>::infinity(), 16), 15);
}

TEST(ParamSteps, LongToContIsTheCentreOfTheStep) {
  // Step 1 of 2 spans 0.5 to 1, so its centre is 0.75.
  EXPECT_EQ(paramLongToCont(1, 2), 0.75f);
  EXPECT_EQ(paramLongToCont(0, 16), 0.03125f);
  EXPECT_EQ(paramLongToCont(2, 3), 2.0f / 3.0f + 0.5f / 3.0f);
  EXPECT_NEAR(paramLongToCont(2, 3), 5.0 / 6.0, 1e-7);
}

TEST(ParamSteps, RoundTripForEveryStepCount) {
  for (int32_t n = 1; n <= 256; ++n)
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(paramContToLong(paramLongToCont(i, n), n), i);
}
