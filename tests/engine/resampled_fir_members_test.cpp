// The FIR stage at twice, half and a quarter of the host rate, inside the
// frame, with every band off (the stage a pure delay of N/2 + B/2 − 1 of
// its own steps): gains at DC per host phase, impulses, output precision,
// and bands designed at the rate the stage runs at.
#include "tests/engine/member_fixture.h"

namespace {

// DC gains of the resamplers, from the sums of the one-sided taps
// (resampler_test.cpp checks those against their window formulas): the x2
// mid value passes m = 4·(sum of the half-band taps); the quarter-band
// filter, the whole of it at 1/4, passes 0.25 + 2·(sum of its taps).
constexpr double kMidGain = 4 * 0.24980248272168;
constexpr double kQuarterGain = 0.25 + 2 * 0.3749999046662541;

struct ResampledMember {
  const char* name;
  MemberSettings settings;
  int64_t ownDelay;  // N/2 + B/2 − 1 = D through the resamplers
  int phases;        // host samples per stage step group
  double dc[2];      // settled output for an input of 1 on even and odd host samples
  bool roundsToFloat;
};

// N = 4096 << QUIL; B by the host rate from blocks of 512.
const ResampledMember kMembers[] = {
    // N 8192, B 2048: 62 + (4096 + 1024)/2.
    {"Upsampled", {44100, true, true, 0, 512}, 62 + (4096 + 1024) / 2, 1,
     {0.5 * (1 + kMidGain * kMidGain), 0.5 * (1 + kMidGain * kMidGain)}, true},
    // N 4096, B 512: phase 0 takes the mid value, phase 1 an on-grid one.
    {"Downsampled2", {96000, true, false, 0, 512}, 126 + 2 * (2048 + 256 - 1), 2,
     {0.5 * kMidGain * (1 + kMidGain), 0.5 * (1 + kMidGain)}, true},
    // N 4096, B 256.
    {"Downsampled4", {192000, true, false, 0, 512}, 255 + 4 * (2048 + 128 - 1), 4,
     {kQuarterGain, kQuarterGain}, false},
};

class ResampledFirMemberTest : public MemberTest,
                               public ::testing::WithParamInterface<ResampledMember> {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    use(GetParam().settings);
  }
  size_t delay() const { return static_cast<size_t>(GetParam().ownDelay); }
};

void PrintTo(const ResampledMember& m, std::ostream* os) { *os << m.name; }

std::string nameOf(const ::testing::TestParamInfo<ResampledMember>& info) { return info.param.name; }

}  // namespace

TEST_P(ResampledFirMemberTest, OwnDelayIsTheActualLatency) {
  EXPECT_EQ(actualLatency(), GetParam().ownDelay);
}

TEST_P(ResampledFirMemberTest, ConstantInputSettlesPerPhase) {
  const ResampledMember& m = GetParam();
  ASSERT_NEAR(0.5 * (1 + kMidGain * kMidGain), 0.99921, 5e-6);
  ASSERT_NEAR(0.5 * kMidGain * (1 + kMidGain), 0.99882, 5e-6);
  ASSERT_NEAR(0.5 * (1 + kMidGain), 0.99960, 5e-6);
  const size_t n = delay() + 800;
  Stereo<double> in(n);
  in.left.assign(n, 1.0);
  in.right.assign(n, -0.5);
  const auto out64 = runEffect(effect(), in, 512);
  suspend();
  Stereo<float> in32(n);
  in32.left.assign(n, 1.0f);
  in32.right.assign(n, -0.5f);
  const auto out32 = runEffect(effect(), in32, 512);
  // Each phase's x4 interpolation taps sum to 1 within 3e-7.
  const double tolerance = m.phases == 4 ? 3e-7 : 1e-7;
  for (size_t i = delay() + 300; i < n; ++i) {
    const double expected = m.dc[i % 2];
    ASSERT_NEAR(out64.left[i], expected, tolerance) << i;
    ASSERT_NEAR(out64.right[i], -0.5 * expected, tolerance) << i;
    ASSERT_EQ(out32.left[i], static_cast<float>(out64.left[i])) << i;
  }
}

// An impulse at each phase after a suspend: x2 members leave their largest
// value exactly at the own delay, the x4 member from phase 1 (which meets
// the decimation centre) and within 2 samples of it otherwise.
TEST_P(ResampledFirMemberTest, ImpulseAtEachPhase) {
  const ResampledMember& m = GetParam();
  for (int phase = 0; phase < m.phases; ++phase) {
    suspend();
    const size_t at = 40 + static_cast<size_t>(phase);
    const auto out = runEffect(effect(), impulse<double>(delay() + 400, 1.0, -2.0, at), 256);
    const size_t peak = peakIndex(out.left);
    const size_t expected = at + delay();
    double sum = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      sum += out.left[i];
      ASSERT_NEAR(out.right[i], -2.0 * out.left[i], 1e-6) << i;
      // Nothing before the reach of the resamplers' taps.
      if (i + 64 * static_cast<size_t>(m.phases) < expected) {
        ASSERT_NEAR(out.left[i], 0.0, 1e-12) << i;
      }
    }
    if (m.phases == 4) {
      // The whole response passes DC: it sums to 1.
      EXPECT_NEAR(sum, 1.0, 1e-3) << phase;
      EXPECT_LE(std::abs(static_cast<long>(peak) - static_cast<long>(expected)), 2) << phase;
      if (phase == 1) {
        EXPECT_EQ(peak, expected);
        EXPECT_NEAR(out.left[peak], 0.25, 1e-9);
      }
    } else {
      EXPECT_EQ(peak, expected) << phase;
    }
    if (m.phases == 2) {
      EXPECT_NEAR(out.left[peak], phase ? 0.5 : 0.48784, 5e-6) << phase;
    }
    if (m.phases == 1) {
      // The x2 blocks around a stage of odd delay respond as UpsampledIIR does
      // around none: symmetric about 0.98784, neighbours 0.012138 and −0.012081.
      EXPECT_NEAR(out.left[peak], 0.98784, 5e-6);
      EXPECT_NEAR(out.left[peak - 1], 0.012138, 5e-7);
      EXPECT_NEAR(out.left[peak - 2], -0.012081, 5e-7);
      for (size_t k = 1; k <= 63; ++k) ASSERT_NEAR(out.left[peak - k], out.left[peak + k], 1e-7) << k;
    }
  }
}

// 64-bit buffers: Upsampled and Downsampled2 store single-precision values,
// Downsampled4 the full double.
TEST_P(ResampledFirMemberTest, DoubleOutputPrecision) {
  setBand(0, 2, kPeaking, 1000, 0.5f, 0.7f);
  suspend();
  const auto out = runEffect(effect(), noise<double>(delay() + 3000), 512);
  size_t unrounded = 0;
  for (size_t i = delay(); i < out.size(); ++i)
    unrounded += out.left[i] != static_cast<double>(static_cast<float>(out.left[i]));
  if (GetParam().roundsToFloat)
    EXPECT_EQ(unrounded, 0u);
  else
    EXPECT_GT(unrounded, 2500u);
}

// The kernel is designed at the rate the stage runs at: a peak set to 5 kHz
// stays at 5 kHz whatever the resampling around it.
TEST_P(ResampledFirMemberTest, BandsSitWhereTheyAreSet) {
  const MemberSettings& s = GetParam().settings;
  setBand(0, 2, kPeaking, 5000, 0.5f, 0.75f);
  setBand(1, 2, kPeaking, 5000, 0.5f, 0.75f);
  const size_t settle = delay() + 5000;
  suspend();
  EXPECT_NEAR(sineGainDb<float>(effect(), 5000, s.rate, settle), 12.0, 0.05);
  suspend();
  EXPECT_NEAR(sineGainDb<float>(effect(), 300, s.rate, settle), 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Members, ResampledFirMemberTest, ::testing::ValuesIn(kMembers), nameOf);
