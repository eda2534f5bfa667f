// The IIR bands at twice the host rate (QUIL on, LinPhase off, below 80 kHz).
#include "tests/engine/member_fixture.h"

namespace {

// DC gain of the half-band mid value: 4 times the sum of the one-sided taps.
constexpr double kMidGain = 4 * 0.24980248272168;

class UpsampledIirTest : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    use({44100, false, true, 0, 512});
  }
};

}  // namespace

TEST_F(UpsampledIirTest, ConstantInputSettlesAtTheSquaredMidGain) {
  const double expected = 0.5 * (1 + kMidGain * kMidGain);
  ASSERT_NEAR(expected, 0.99921, 5e-6);
  Stereo<double> ones(600);
  std::fill(ones.left.begin(), ones.left.end(), 1.0);
  std::fill(ones.right.begin(), ones.right.end(), 1.0);
  auto out64 = runEffect(effect(), ones, 256);
  suspend();
  Stereo<float> ones32(600);
  ones32.left.assign(600, 1.0f);
  ones32.right.assign(600, 1.0f);
  auto out32 = runEffect(effect(), ones32, 256);
  for (size_t i = 200; i < 600; ++i) {
    ASSERT_NEAR(out64.left[i], expected, 1e-6) << i;
    ASSERT_NEAR(out64.right[i], expected, 1e-6) << i;
    ASSERT_EQ(out32.left[i], static_cast<float>(out64.left[i])) << i;
  }
}

TEST_F(UpsampledIirTest, ImpulseIsSymmetricAboutItsPeakSixtyThreeSamplesLate) {
  auto out = runEffect(effect(), impulse<double>(300, 1.0, -1.0), 64);
  ASSERT_EQ(peakIndex(out.left), 63u);
  EXPECT_NEAR(out.left[63], 0.98784, 5e-6);
  EXPECT_NEAR(out.left[62], 0.012138, 5e-7);
  EXPECT_NEAR(out.left[61], -0.012081, 5e-7);
  for (size_t k = 1; k <= 63; ++k) {
    EXPECT_NEAR(out.left[63 - k], out.left[63 + k], 1e-7) << k;
    EXPECT_EQ(out.right[63 + k], -out.left[63 + k]) << k;
  }
  for (size_t i = 127; i < out.size(); ++i) ASSERT_EQ(out.left[i], 0.0) << i;
  // The double-buffer member stores single-precision values.
  for (double v : out.left) ASSERT_EQ(v, static_cast<double>(static_cast<float>(v)));
}

// The bands are designed at twice the host rate, where they run: a peak at
// 15 kHz stays at 15 kHz (a design at the host rate would put it an octave up).
TEST_F(UpsampledIirTest, BandsSitWhereTheyAreSet) {
  setBand(0, 2, kPeaking, 15000, 0.5f, 0.75f);
  setBand(1, 2, kPeaking, 15000, 0.5f, 0.75f);
  suspend();
  EXPECT_NEAR(sineGainDb<float>(effect(), 15000, 44100, 4000), 12.0, 0.05);
  suspend();
  EXPECT_NEAR(sineGainDb<float>(effect(), 1000, 44100, 4000), 0.0, 0.05);
}
