// VeloraCove's members in process: the plain member against the designed
// stages run here in long double, where the output gain acts, and what the
// meters show.
#include <gtest/gtest.h>

#include <vector>

#include "tests/cove/cove_fixture.h"

namespace {

// One stage in direct form I, in long double.
struct Stage {
  BiquadCoefficients k;
  long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  long double run(long double x) {
    const long double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

class CoveProcessTest : public CoveTest {
 protected:
  void SetUp() override {
    CoveTest::SetUp();
    set(kChannel, paramLongToCont(0, 3));  // LEFT: the sets are set apart
    suspend();
  }
  void suspend() { dispatch(effMainsChanged, 0, 0); }
  // The input of one set through all 16 of its stages, 31 samples late.
  std::vector<long double> reference(int bandSet, const std::vector<double>& x) {
    std::vector<Stage> stages;
    for (int b = 0; b < kNumBands; ++b)
      for (int s = 0; s < 2; ++s) stages.push_back({stage(s, bandSet, b)});
    std::vector<long double> y(x.size(), 0.0L);
    for (size_t n = 0; n + 31 < x.size(); ++n) {
      long double v = x[n];
      for (Stage& s : stages) v = s.run(v);
      y[n + 31] = v;
    }
    return y;
  }
};

TEST_F(CoveProcessTest, PlainMemberRunsBothStagesOfEveryBand) {
  setBand(0, 0, kLowCut24, 60.0, 0.7f, 0.5f);
  setBand(0, 2, kPeaking, 900.0, 0.8f, 0.15f);
  setBand(0, 6, kHiCut12, 7000.0, 0.2f, 0.5f);
  setBand(1, 1, kLowShelf, 200.0, 0.5f, 0.9f);
  setBand(1, 6, kHiCut24, 5000.0, 0.9f, 0.5f);
  const auto in = noise<double>(3000, 2);
  const auto out = runEffect(effect(), in, 512);
  const auto left = reference(0, in.left);
  const auto right = reference(1, in.right);
  for (size_t n = 0; n < in.size(); ++n) {
    // Each output sample is rounded to single precision.
    ASSERT_NEAR(out.left[n], static_cast<double>(left[n]), 4e-8) << n;
    ASSERT_NEAR(out.right[n], static_cast<double>(right[n]), 4e-8) << n;
  }
}

// The plain members apply the gain before their delay line; the
// double-rate members after the on-grid value, which is already 31 old.
TEST_F(CoveProcessTest, OutputGainActsBeforeTheDelayOnlyOnThePlainPath) {
  for (int quil = 0; quil < 2; ++quil) {
    setQuil(quil == 1);
    set(kOutput, 0.5f);
    suspend();
    const Stereo<double> dc(600);
    Stereo<double> ones = dc;
    std::fill(ones.left.begin(), ones.left.end(), 1.0);
    std::fill(ones.right.begin(), ones.right.end(), 1.0);
    runEffect(effect(), ones, 600);
    set(kOutput, 1.0f);
    const auto out = runEffect(effect(), ones, 600);
    if (quil == 0) {
      for (size_t n = 0; n < 31; ++n) ASSERT_EQ(out.left[n], 1.0) << n;
      EXPECT_GT(out.left[31], 1.0);
    } else {
      EXPECT_GT(out.left[0], 1.0);
    }
  }
}

TEST_F(CoveProcessTest, MetersShowTheDecodedOutputs) {
  for (int quil = 0; quil < 2; ++quil) {
    setQuil(quil == 1);
    set(kLRMS, paramLongToCont(1, 2));
    setBand(0, 3, kPeaking, 1000.0, 0.5f, 0.7f);
    suspend();
    plugin->resetMeters();
    // Left only: with M/S the internal channels carry ±L/2, the outputs L and 0.
    Stereo<float> in = noise<float>(2000, 4);
    std::fill(in.right.begin(), in.right.end(), 0.0f);
    const auto out = runEffect(effect(), in, 500);
    float peakLeft = 0.0f, peakRight = 0.0f;
    for (size_t n = 0; n < out.size(); ++n) {
      peakLeft = std::max(peakLeft, std::fabs(out.left[n]));
      peakRight = std::max(peakRight, std::fabs(out.right[n]));
    }
    float first, second;
    plugin->getMeters(&first, &second);
    EXPECT_FLOAT_EQ(first, peakLeft) << quil;
    EXPECT_FLOAT_EQ(second, peakRight) << quil;
    EXPECT_GT(first, 0.1f);
  }
}

}  // namespace
