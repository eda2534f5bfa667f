// The equalizer with LinPhase off, driven through the effect record as a
// host drives it.
#include <xmmintrin.h>

#include "tests/support/audio_helpers.h"
#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"

namespace {

// The continuous value a host sends for band-type step `step`, over 14 steps.
float typeValue(int step) { return paramLongToCont(step, 14); }

// One section run in direct form I, in long double.
struct Section {
  long double b0, b1, b2, a1, a2;
  long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  long double run(long double x) {
    long double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The histories move only after y is formed, because y needs the previous inputs and outputs.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The cascade a band set should apply: every band's designed section twice.
std::vector<long double> referenceCascade(const CoefficientTables& t, int set,
                                          const std::vector<long double>& x) {
  std::vector<Section> sections;
  for (int b = 0; b < kNumBands; ++b) {
    BiquadCoefficients c = t.section(set, b);
    // Each copy gets its own zeroed history, so the two passes of a band are separate filters in
    // series, not one shared state.
    for (int twice = 0; twice < 2; ++twice) sections.push_back({c.b0, c.b1, c.b2, c.a1, c.a2});
  }
  std::vector<long double> y(x.size());
  for (size_t n = 0; n < x.size(); ++n) {
    long double v = x[n];
    for (Section& s : sections) v = s.run(v);
    y[n] = v;
  }
  return y;
}

// Every test starts with LinPhase and the double-rate path off, latency setting 0 and parameters 6
// through 21 at type step 7. Output 0.5 must give unity gain: the impulse and mid/side tests
// compare against the bare cascade or the input with no extra factor.
class IirProcessTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    set(kLinPhase, paramLongToCont(0, 2));
    set(kQUIL, paramLongToCont(0, 2));
    set(kOutput, 0.5f);
    for (int i = 6; i < 22; ++i) set(i, typeValue(7));
    plugin->setLatencySettings(0);
    suspend();
  }
  // Sent after settings change and before rendering; the latency test relies on it to report the
  // delay anew.
  void suspend() { dispatch(effMainsChanged, 0, 0); }
  void setRate(float rate) {
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(effSetBlockSize, 0, 512);
    suspend();
  }
  void setBand(int set, int band, int type, double hz, float q, float gain) {
    set_(bandIndex(BandField::kType, set, band), typeValue(type));
    set_(bandIndex(BandField::kFreq, set, band), frequencyValue(hz));
    set_(bandIndex(BandField::kQ, set, band), q);
    set_(bandIndex(BandField::kGain, set, band), gain);
  }
  // Inside setBand the argument named set hides the fixture's set member, so setBand calls this
  // forwarder instead.
  void set_(int index, float v) { set(index, v); }
  // One second of sine, measured by RMS from half a second on so the filter's start-up is skipped.
  // A ratio of about 3.98 reads as 12 dB.
  double gainDbAt(double hz, double rate) {
    auto in = sine<float>(static_cast<size_t>(rate), hz, rate);
    auto out = runEffect(effect(), in, 512);
    size_t settle = static_cast<size_t>(rate / 2);
    return 20 * std::log10(rms(out.left, settle) / rms(in.left, settle));
  }
};

}  // namespace

// The input impulse is 1 in the left channel and -0.5 in the right. The left output must follow
// set 0's cascade, and the right output set 1's cascade scaled by -0.5.
TEST_F(IirProcessTest, ImpulseResponseIsTheDesignedCascadeInBothSets) {
  set(kChannel, paramLongToCont(1, 3));  // RIGHT: the sets are set apart
  setBand(0, 0, kLowCut24, 60, 0.6f, 0.5f);
  setBand(0, 3, kPeaking, 1500, 0.7f, 0.8f);
  setBand(0, 6, kHighShelf, 9000, 0.5f, 0.3f);
  setBand(1, 1, kLowShelf, 200, 0.4f, 0.7f);
  setBand(1, 5, kHiCut12, 12000, 0.5f, 0.5f);
  setBand(1, 4, kPeaking + 7, 800, 0.5f, 0.9f);  // switched off
  // Both runs are checked against a cascade started from zero, so the 32-bit run's states must not
  // reach the 64-bit run.
  suspend();
  const size_t n = 4096;
  auto out32 = runEffect(effect(), impulse<float>(n, 1.0f, -0.5f), 256);
  suspend();
  auto out64 = runEffect(effect(), impulse<double>(n, 1.0, -0.5), 256);

  std::vector<long double> x(n, 0.0L);
  x[0] = 1.0L;
  std::vector<long double> refA = referenceCascade(coefficients(), 0, x);
  std::vector<long double> refB = referenceCascade(coefficients(), 1, x);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_NEAR(out32.left[i], static_cast<float>(refA[i]), 2e-7 + 1e-6 * std::fabs(refA[i])) << i;
    // The right channel gets an absolute bound only, with no term relative to the reference.
    ASSERT_NEAR(out32.right[i], static_cast<float>(-0.5L * refB[i]), 2e-7) << i;
    // The 64-bit call rounds each IIR output sample to single precision.
    ASSERT_EQ(out64.left[i], static_cast<double>(static_cast<float>(out64.left[i])));
    ASSERT_NEAR(out64.left[i], static_cast<double>(refA[i]), 2e-7 + 1e-6 * std::fabs(refA[i]));
  }
}

TEST_F(IirProcessTest, PeakAtGainValueThreeQuartersIsTwelveDecibels) {
  setRate(48000);
  setBand(0, 2, kPeaking, 1000, 0.5f, 0.75f);
  EXPECT_NEAR(gainDbAt(1000, 48000), 12.0, 0.05);
  // 50 Hz sits far enough below the 1 kHz peak to read flat within 0.1 dB.
  EXPECT_NEAR(gainDbAt(50, 48000), 0.0, 0.1);
}

TEST_F(IirProcessTest, CutSlopes) {
  setRate(48000);
  setBand(0, 0, kLowCut12, 4000, 0.5f, 0.5f);
  // With the corner at 4 kHz, 125 and 250 Hz lie an octave apart deep in the stopband. A 12
  // dB-per-octave cut shows 12 dB between them, and the 24 variant shows 24.
  EXPECT_NEAR(gainDbAt(250, 48000) - gainDbAt(125, 48000), 12.0, 0.3);
  setBand(0, 0, kLowCut24, 4000, 0.5f, 0.5f);
  EXPECT_NEAR(gainDbAt(250, 48000) - gainDbAt(125, 48000), 24.0, 0.5);
}

TEST_F(IirProcessTest, BlockSplitsGiveIdenticalOutput) {
  setBand(0, 1, kPeaking, 700, 0.8f, 0.2f);
  setBand(0, 5, kHiCut24, 5000, 0.5f, 0.5f);
  set(kOutput, 0.7f);
  expectBlockSplitsMatchOneCall(effect(), noise<float>(6000), {1, 7, 513}, [&] { suspend(); });
}

// 36 runs in all: six rates, three latency settings, Power off and on. Each must put the impulse
// exactly at initialDelay, at full height.
TEST_F(IirProcessTest, ImpulseArrivesAtTheReportedLatency) {
  for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f}) {
    for (int mode = 0; mode < 3; ++mode) {
      for (int power = 0; power < 2; ++power) {
        plugin->setLatencySettings(mode);
        set(kPower, paramLongToCont(power, 2));
        setRate(rate);  // reports the delay anew
        const int delay = effect()->initialDelay;
        auto out = runEffect(effect(), impulse<double>(static_cast<size_t>(delay) + 600), 512);
        EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(delay)) << rate << " " << mode << " " << power;
        EXPECT_EQ(out.left[static_cast<size_t>(delay)], 1.0);
      }
    }
  }
}

TEST_F(IirProcessTest, PowerOffIsTheInputDelayed) {
  plugin->setLatencySettings(2);
  set(kPower, paramLongToCont(0, 2));
  set(kOutput, 1.0f);  // no gain applies in bypass
  setRate(44100);
  const size_t delay = static_cast<size_t>(effect()->initialDelay);
  // Latency setting 2 at 44.1 kHz must report this delay; the comparison below then starts there.
  ASSERT_EQ(delay, 24638u);
  auto in = noise<double>(delay + 1000);
  // Blocks of 700 do not divide the delay, so block edges fall inside the delay line.
  auto out = runEffect(effect(), in, 700);
  for (size_t i = delay; i < in.size(); ++i) {
    ASSERT_EQ(out.left[i], in.left[i - delay]);
    ASSERT_EQ(out.right[i], in.right[i - delay]);
  }
}

// With every band off, encoding to mid/side and back must return the input to within rounding.
TEST_F(IirProcessTest, MidSideCodingCancelsWithBandsOff) {
  set(kLRMS, paramLongToCont(1, 2));
  suspend();
  auto in = noise<double>(2000);
  auto out = runEffect(effect(), in, 256);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_NEAR(out.left[i], in.left[i], 1e-7);
    ASSERT_NEAR(out.right[i], in.right[i], 1e-7);
  }
}

TEST_F(IirProcessTest, ListenPicksAChannel) {
  auto in = noise<double>(500);
  auto run = [&](int midSide, int listen) {
    set(kLRMS, paramLongToCont(midSide, 2));
    set(kListen, paramLongToCont(listen, 3));
    suspend();
    return runEffect(effect(), in, 500);
  };
  auto lm = run(1, 1);  // L(M) with M/S: both outputs carry M
  auto rs = run(1, 2);  // R(S) with M/S: left -S, right +S
  auto l = run(0, 1);   // L(M) without M/S: right silent
  for (size_t i = 0; i < in.size(); ++i) {
    // For example, L 0.3 and R 0.1 give m 0.2 and s -0.1, so R(S) should put 0.1 on the left and
    // -0.1 on the right.
    const double m = (in.left[i] + in.right[i]) / 2, s = (in.right[i] - in.left[i]) / 2;
    ASSERT_NEAR(lm.left[i], m, 1e-7);
    ASSERT_NEAR(lm.right[i], m, 1e-7);
    ASSERT_NEAR(rs.left[i], -s, 1e-7);
    ASSERT_NEAR(rs.right[i], s, 1e-7);
    ASSERT_NEAR(l.left[i], in.left[i], 1e-7);
    ASSERT_EQ(l.right[i], 0.0);
  }
}

TEST_F(IirProcessTest, UnconnectedSecondPinsFeedAndKeepChannelA) {
  host.pinAnswer = 1;  // nothing connected to pin 1
  set(kLRMS, paramLongToCont(1, 2));  // M/S cannot take effect
  setBand(0, 2, kPeaking, 1000, 0.5f, 0.9f);
  setBand(1, 2, kPeaking, 1000, 0.5f, 0.9f);
  suspend();
  auto in = noise<float>(800);
  std::vector<float> buffer = in.left;
  float* io[2] = {buffer.data(), nullptr};
  // The same buffers serve as inputs and outputs, so the single channel is processed in place.
  effect()->processReplacing(effect(), io, io, 800);
  // The reference: the same settings on a connected stereo pair of two equal inputs.
  host.pinAnswer = 0;
  set(kLRMS, 0.0f);
  suspend();
  Stereo<float> twin(800);
  twin.left = twin.right = in.left;
  auto ref = runEffect(effect(), twin, 800);
  // With M/S off and both inputs equal, the reference's left channel must match bit for bit.
  for (size_t i = 0; i < 800; ++i) ASSERT_EQ(buffer[i], ref.left[i]);
}

TEST_F(IirProcessTest, MetersOnlyRiseUntilReset) {
  auto loud = impulse<float>(64, 0.8f, -0.3f);
  runEffect(effect(), loud, 64);
  float a = 0, b = 0;
  plugin->getMeters(&a, &b);
  // The meters hold magnitudes, so the right channel's -0.3 reads 0.3.
  EXPECT_FLOAT_EQ(a, 0.8f);
  EXPECT_FLOAT_EQ(b, 0.3f);
  runEffect(effect(), impulse<float>(64, 0.1f, 0.1f), 64);
  plugin->getMeters(&a, &b);
  EXPECT_FLOAT_EQ(a, 0.8f);
  plugin->resetMeters();
  plugin->getMeters(&a, &b);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
}

TEST_F(IirProcessTest, OutputGainGlides) {
  set(kOutput, 1.0f);  // +12 dB target
  const double target = std::pow(10.0, 12.0 / 20.0);
  // c is about 0.00427: one step of a one-pole glide toward the target, whose level is about 3.98.
  const double c = 1.0 - std::exp(-2.0 * M_PI * 30.0 / 44100.0);
  Stereo<double> ones(3);
  ones.left = ones.right = {1.0, 1.0, 1.0};
  auto out = runEffect(effect(), ones, 3);
  double g = 1.0;
  for (size_t i = 0; i < 3; ++i) {
    g = g + (target - g) * c;
    EXPECT_NEAR(out.left[i], g, 1e-6);
  }
  EXPECT_NEAR((out.left[0] - 1.0) / (target - 1.0), 0.0043, 0.0001);
}

// A zero-length call with real buffers must still ask about both pins and leave the MXCSR register
// as it found it. A zero-length call with null buffers must not stop later processing from
// metering.
TEST_F(IirProcessTest, EmptyCallsQueryButChangeNothingAndModesAreRestored) {
  host.clear();
  float* nothing[2] = {nullptr, nullptr};
  float sample[1] = {0};
  float* io[2] = {sample, sample};
  const unsigned before = _mm_getcsr();
  effect()->processReplacing(effect(), io, io, 0);
  EXPECT_EQ(_mm_getcsr(), before);
  int pinQueries = 0;
  for (const RecordedCall& c : host.calls()) pinQueries += c.opcode == audioMasterPinConnected;
  EXPECT_EQ(pinQueries, 2);
  effect()->processReplacing(effect(), nothing, nothing, 0);
  auto out = runEffect(effect(), noise<float>(100), 100);
  EXPECT_EQ(_mm_getcsr(), before);
  float a = 0, b = 0;
  plugin->getMeters(&a, &b);
  EXPECT_GT(a, 0.0f);
}

TEST_F(IirProcessTest, AnalyzerIsFedWhileTheEditorIsOpenAndOn) {
  set(kSPAN, 1.0f);
  auto tone = sine<float>(44100, 1000, 44100, 0.5);
  float bins[31];
  runEffect(effect(), tone, 512);
  plugin->getSPAN(bins);
  // Bin 13 is the 1 kHz band. About -6 dB is expected for amplitude 0.5 once the editor is open.
  EXPECT_LT(bins[13], -100.0f);  // closed editor: nothing fed

  plugin->getEditor()->open(nullptr);  // a headless window
  runEffect(effect(), tone, 512);
  plugin->getSPAN(bins);
  EXPECT_NEAR(bins[13], 20 * std::log10(0.5), 1.5);  // the 1 kHz band
  // The 1 kHz tone must stand at least 20 dB above bin 20.
  EXPECT_LT(bins[20], bins[13] - 20);
  plugin->getEditor()->close();
}
