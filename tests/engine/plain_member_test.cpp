// The host-rate FIR member inside the frame: its own delay, its output
// precision, and kernels that change while it runs.
#include "tests/support/audio_helpers.h"
#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"

namespace {

class PlainMemberTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    plugin->setLatencySettings(0);  // the member's own delay alone
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effSetBlockSize, 0, 512);  // N = 4096, B = 1024
  }
  void setBand(int band, int type, double hz, float gain) {
    set(bandIndex(BandField::kType, 0, band), paramLongToCont(type, kBandTypeSteps));
    set(bandIndex(BandField::kFreq, 0, band), frequencyValue(hz));
    set(bandIndex(BandField::kGain, 0, band), gain);
  }
};

}  // namespace

TEST_F(PlainMemberTest, ImpulseLeavesAfterHalfTheWindowAndHalfTheBlock) {
  const size_t delay = 2048 + 511;
  int64_t reported = 0, actual = 0, padding = 0;
  plugin->calcProcessLatency(&reported, &actual, &padding);
  EXPECT_EQ(actual, static_cast<int64_t>(delay));
  EXPECT_EQ(padding, 0);
  const auto out32 = runEffect(effect(), impulse<float>(delay + 600), 512);
  dispatch(effMainsChanged, 0, 0);
  const auto out64 = runEffect(effect(), impulse<double>(delay + 600, 1.0, -0.25), 512);
  for (size_t i = 0; i < out32.size(); ++i) {
    ASSERT_EQ(out32.left[i], i == delay ? 1.0f : 0.0f) << i;
    ASSERT_NEAR(out64.left[i], i == delay ? 1.0 : 0.0, 1e-14) << i;
    ASSERT_NEAR(out64.right[i], i == delay ? -0.25 : 0.0, 1e-14) << i;
  }
}

TEST_F(PlainMemberTest, DoubleBuffersKeepFullPrecision) {
  setBand(2, kPeaking, 1000, 0.8f);
  dispatch(effMainsChanged, 0, 0);
  const auto out = runEffect(effect(), noise<double>(4000), 512);
  size_t unrounded = 0;
  for (double v : out.left) unrounded += v != static_cast<double>(static_cast<float>(v));
  EXPECT_GT(unrounded, 1000u);
}

// New kernels arrive between calls and take effect at a frame: the sound
// changes but never drops out.
TEST_F(PlainMemberTest, KernelChangesWhileRunningNeverSilenceACall) {
  const auto in = sine<float>(512, 997, 44100);
  setBand(3, kPeaking, 1000, 0.5f);
  for (int call = 0; call < 30; ++call) {
    if (call > 6) set(bandIndex(BandField::kGain, 0, 3), call % 2 ? 0.3f : 0.7f);
    const auto out = runEffect(effect(), in, 512);
    if (call >= 6) {  // after the first 2559 samples
      ASSERT_GT(rms(out.left, 0), 0.05) << call;
    }
  }
}
