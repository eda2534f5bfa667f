// The locate filter: its design from the hunting values, and the path that
// replaces the output with the filtered host input while a band is located.
#include <complex>

#include "engine/locate_filter.h"
#include "tests/engine/member_fixture.h"

namespace {

// Q and peak gain read back from a design: a2 = (1 − α)/(1 + α),
// b0 = G·α/(1 + α), α = sin w/(2Q).
struct Recovered {
  double alpha, q, gain;
};

Recovered recover(const LocateCoefficients& k, double w) {
  const double alpha = (1 - k.a2) / (1 + k.a2);
  return {alpha, std::sin(w) / (2 * alpha), k.b0 * (1 + alpha) / alpha};
}

long double magnitudeAt(const LocateCoefficients& k, long double w) {
  using C = std::complex<long double>;
  const C z1 = std::polar(1.0L, -w), z2 = z1 * z1;
  return std::abs((C(k.b0) + C(k.b2) * z2) / (C(1) + C(k.a1) * z1 + C(k.a2) * z2));
}

// The section run in long double over one channel.
std::vector<long double> reference(const LocateCoefficients& k, const std::vector<double>& x) {
  long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  std::vector<long double> y(x.size());
  for (size_t n = 0; n < x.size(); ++n) {
    y[n] = k.b0 * static_cast<long double>(x[n]) + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
    x2 = x1, x1 = x[n], y2 = y1, y1 = y[n];
  }
  return y;
}

// The section as 32-bit processing runs it: each output rounded to single
// precision before and after the subnormal guard.  The roundings go
// through volatile floats, so no optimizer can take them out of the
// reference.
std::vector<float> singleReference(const LocateCoefficients& k, const std::vector<float>& x) {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  std::vector<float> y(x.size());
  for (size_t n = 0; n < x.size(); ++n) {
    const double in = static_cast<double>(x[n]);
    volatile float rounded = static_cast<float>(k.b0 * in + k.b2 * x2 - k.a1 * y1 - k.a2 * y2);
    volatile float guarded = static_cast<float>((static_cast<double>(rounded) + 1e-30) - 1e-30);
    y[n] = guarded;
    x2 = x1, x1 = in, y2 = y1, y1 = static_cast<double>(y[n]);
  }
  return y;
}

class LocateTest : public MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    plugin->setLatencySettings(2);  // the member delays; the located path does not
    use({48000, false, false, 0, 512});
    setBand(0, 2, kPeaking, 1000, 0.5f, 0.75f);
    suspend();
  }
  double bandHz(int set_ = 0) { return plugin->bandFrequency(set_, 2); }
};

}  // namespace

TEST(LocateDesign, QAndPeakGainFollowTheHuntingValues) {
  const struct {
    float q, g;
    double expectedQ, expectedGain;
  } cases[] = {{0.0f, 0.0f, 4.4721, 1.0}, {0.5f, 0.5f, 9.4574, 4.0}, {1.0f, 1.0f, 20.0, 16.0},
               {0.25f, 0.75f, std::pow(20.0, 0.625), 8.0}};
  const double fs = 44100, f = 2500, w = 2 * M_PI * f / fs;
  for (const auto& c : cases) {
    const LocateCoefficients k = designLocateFilter(f, fs, c.q, c.g);
    const Recovered r = recover(k, w);
    EXPECT_NEAR(r.q, c.expectedQ, 1e-4) << c.q;
    EXPECT_NEAR(r.gain, c.expectedGain, 1e-12) << c.g;
    EXPECT_EQ(k.b2, -k.b0);
    EXPECT_NEAR(k.a1, -2 * std::cos(w) / (1 + r.alpha), 1e-14);
    // The peak sits at the band frequency with exactly the hunting gain.
    EXPECT_NEAR(static_cast<double>(magnitudeAt(k, w)), c.expectedGain, 1e-12 * c.expectedGain);
    EXPECT_LT(static_cast<double>(magnitudeAt(k, 1.2 * w)), c.expectedGain);
  }
  EXPECT_NEAR(20 * std::log10(locatePeakGain(1.0f)), 24.08, 0.005);
  EXPECT_EQ(locatePeakGain(0.0f), 1.0);
}

TEST(LocateDesign, FrequencyIsKeptBelowNyquist) {
  for (double f : {22050.0, 30000.0}) {
    const LocateCoefficients k = designLocateFilter(f, 44100, 0.5f, 0.5f);
    const LocateCoefficients edge = designLocateFilter(0.49 * 44100, 44100, 0.5f, 0.5f);
    EXPECT_EQ(k.a1, edge.a1);
    EXPECT_EQ(k.b0, edge.b0);
    EXPECT_GT(k.b0, 0.0);
    EXPECT_LT(std::fabs(k.a2), 1.0);  // stable
  }
}

TEST_F(LocateTest, OutputIsTheInputThroughTheBandPassUndelayed) {
  plugin->setHuntingQ(0.3f);
  plugin->setHuntingGain(0.6f);
  plugin->locateFreq(2);
  EXPECT_EQ(plugin->getLocatedBand(), 2);
  EXPECT_EQ(plugin->getHuntingQ(), 0.3f);
  EXPECT_EQ(plugin->getHuntingGain(), 0.6f);
  const LocateCoefficients k = designLocateFilter(bandHz(), 48000, 0.3f, 0.6f);
  auto in = noise<double>(3000, 5);
  auto out64 = runEffect(effect(), in, 333);
  suspend();
  Stereo<float> in32(in.size());
  for (size_t i = 0; i < in.size(); ++i) in32.left[i] = static_cast<float>(in.left[i]);
  for (size_t i = 0; i < in.size(); ++i) in32.right[i] = static_cast<float>(in.right[i]);
  auto out32 = runEffect(effect(), in32, 333);
  const auto refA = reference(k, in.left), refB = reference(k, in.right);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_NEAR(out64.left[i], static_cast<double>(refA[i]), 1e-12) << i;
    ASSERT_NEAR(out64.right[i], static_cast<double>(refB[i]), 1e-12) << i;
    ASSERT_NEAR(out32.left[i], static_cast<double>(refA[i]), 2e-6) << i;
  }
  // In 32-bit processing the state is the rounded output, sample for sample.
  const auto singleA = singleReference(k, in32.left), singleB = singleReference(k, in32.right);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(out32.left[i], singleA[i]) << i;
    ASSERT_EQ(out32.right[i], singleB[i]) << i;
  }
}

TEST_F(LocateTest, PeakIsTheHuntingGainAtTheBandFrequencyWhateverTheQ) {
  plugin->locateFreq(2);
  for (float g : {0.0f, 0.5f, 1.0f}) {
    for (float q : {0.0f, 1.0f}) {
      plugin->setHuntingGain(g);
      plugin->setHuntingQ(q);
      suspend();
      EXPECT_NEAR(sineGainDb<double>(effect(), bandHz(), 48000, 24000), 24.0824 * static_cast<double>(g), 0.01) << g << " " << q;
    }
  }
  // Narrower with a higher Q: an octave off the peak loses more.
  plugin->setHuntingGain(0.0f);
  plugin->setHuntingQ(0.0f);
  suspend();
  const double wide = sineGainDb<double>(effect(), 2 * bandHz(), 48000, 4800);
  plugin->setHuntingQ(1.0f);
  suspend();
  const double narrow = sineGainDb<double>(effect(), 2 * bandHz(), 48000, 4800);
  EXPECT_LT(narrow, wide - 5);
}

// The output gain glides once in the member and once more in the located
// path for every sample; calls of no frames leave it where it is.
TEST_F(LocateTest, OutputGainGlidesTwiceAsFastAndEmptyCallsKeepIt) {
  set(kOutput, 1.0f);  // +12 dB
  suspend();           // the gain starts at its target
  set(kOutput, 0.5f);  // gliding back to 0 dB
  plugin->locateFreq(2);
  float sample[2] = {0, 0};
  float* io[2] = {sample, sample + 1};
  for (int i = 0; i < 3; ++i) effect()->processReplacing(effect(), io, io, 0);
  const double c = 1 - std::exp(-2 * M_PI * 30 / 48000.0);
  double g = std::pow(10.0, 12.0 / 20.0);
  g = g + (1 - g) * c;
  g = g + (1 - g) * c;
  const LocateCoefficients k = designLocateFilter(bandHz(), 48000, 0.5f, 0.5f);
  auto out = runEffect(effect(), impulse<double>(1, 0.5, 0.25), 1);
  EXPECT_NEAR(out.left[0], 0.5 * k.b0 * g, 1e-15);
  EXPECT_NEAR(out.right[0], 0.25 * k.b0 * g, 1e-15);
}

TEST_F(LocateTest, PinsAsTheHostConnectsThem) {
  plugin->locateFreq(2);
  const LocateCoefficients k = designLocateFilter(bandHz(), 48000, 0.5f, 0.5f);
  auto in = noise<double>(400, 9);
  const auto refA = reference(k, in.left);
  {  // input 1 not connected: both outputs carry the filtered first input
    host.inputPinAnswer = 1;
    suspend();
    auto out = runEffect(effect(), in, 400);
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_NEAR(out.left[i], static_cast<double>(refA[i]), 1e-12) << i;
      ASSERT_NEAR(out.right[i], static_cast<double>(refA[i]), 1e-12) << i;
    }
  }
  {  // output 1 not connected: output 0 ends up with the first channel
    host.inputPinAnswer = 0;
    host.pinAnswer = 1;
    suspend();
    Stereo<double> out(in.size());
    out.right.assign(in.size(), 7.0);
    double* inputs[2] = {in.left.data(), in.right.data()};
    double* outputs[2] = {out.left.data(), out.right.data()};
    effect()->processDoubleReplacing(effect(), inputs, outputs, 400);
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_NEAR(out.left[i], static_cast<double>(refA[i]), 1e-12) << i;
      ASSERT_EQ(out.right[i], 7.0);
    }
  }
}

TEST_F(LocateTest, PowerOffWritesTheDelayedInputEvenWhileLocated) {
  set(kPower, 0.0f);
  suspend();
  plugin->locateFreq(2);
  const size_t delay = static_cast<size_t>(effect()->initialDelay);
  ASSERT_EQ(delay, 24638u);
  auto in = noise<double>(delay + 500, 2);
  auto out = runEffect(effect(), in, 4096);
  for (size_t i = delay; i < in.size(); ++i) ASSERT_EQ(out.left[i], in.left[i - delay]) << i;
}

// The channel view picks the band set whose frequency the filter takes;
// a change of view alone does not redesign.
TEST_F(LocateTest, FilterTakesTheFrequencyOfTheViewedSet) {
  set(kChannel, paramLongToCont(1, 3));  // RIGHT: the sets go apart
  setBand(1, 2, kPeaking, 4000, 0.5f, 0.75f);
  const struct {
    int view;
    double expectedHz;
  } cases[] = {{1, 4000}, {0, 1000}, {2, 1000}};
  for (const auto& c : cases) {
    set(kChannel, paramLongToCont(c.view, 3));
    plugin->locateFreq(2);
    suspend();
    const double hz = c.expectedHz == 4000 ? bandHz(1) : bandHz(0);
    EXPECT_NEAR(sineGainDb<double>(effect(), hz, 48000, 9600), 12.0412, 0.01) << c.view;
  }
  set(kChannel, paramLongToCont(1, 3));  // the filter stays at the first set's band
  suspend();
  EXPECT_NEAR(sineGainDb<double>(effect(), bandHz(0), 48000, 9600), 12.0412, 0.01);
}

TEST_F(LocateTest, EditorFrequencyEditOfTheLocatedBandMovesTheFilter) {
  plugin->locateFreq(2);
  plugin->freqChanged(2, frequencyValue(3000));
  suspend();
  EXPECT_NEAR(sineGainDb<double>(effect(), bandHz(), 48000, 9600), 12.0412, 0.01);
  EXPECT_GT(std::fabs(bandHz() - 1000), 1000);
}

// The member goes on running (delay line, band states, meters) and only its
// output is replaced: once the band is released, the output is what it
// would have been without the locate.
TEST_F(LocateTest, MemberKeepsItsStateWhileReplaced) {
  auto in = noise<double>(8 * 512, 11);
  auto plain = runEffect(effect(), in, 512);
  suspend();
  Stereo<double> out(in.size());
  for (size_t block = 0; block < 8; ++block) {
    plugin->locateFreq(block >= 2 && block < 5 ? 2 : -1);
    Stereo<double> blockIn(512);
    std::copy_n(in.left.begin() + block * 512, 512, blockIn.left.begin());
    std::copy_n(in.right.begin() + block * 512, 512, blockIn.right.begin());
    auto o = runEffect(effect(), blockIn, 512);
    std::copy(o.left.begin(), o.left.end(), out.left.begin() + block * 512);
  }
  EXPECT_EQ(plugin->getLocatedBand(), -1);
  for (size_t i = 0; i < 2 * 512; ++i) ASSERT_EQ(out.left[i], plain.left[i]) << i;
  for (size_t i = 5 * 512; i < in.size(); ++i) ASSERT_EQ(out.left[i], plain.left[i]) << i;
  EXPECT_NE(out.left[3 * 512], plain.left[3 * 512]);
}

// While the editor is open the analyzer sees the located signal (before the
// output gain) in place of the member's output.
TEST_F(LocateTest, AnalyzerSeesTheLocatedSignal) {
  set(kSPAN, 1.0f);
  set(kOutput, 0.0f);  // −12 dB on the outputs only
  suspend();
  plugin->getEditor()->open(nullptr);  // a headless window
  plugin->locateFreq(2);  // hunting gain 0.5: +12 dB at the band
  runEffect(effect(), sine<float>(48000, bandHz(), 48000, 0.125), 512);
  float bins[31];
  plugin->getSPAN(bins);
  EXPECT_NEAR(bins[13], 20 * std::log10(0.5), 1.5);  // the 1 kHz band
  EXPECT_LT(bins[20], bins[13] - 20);
  plugin->getEditor()->close();
}

// Located again after a while without it (no band located, or Power off),
// the filter starts from silence: it never rings with the audio it was
// given the last time it ran.
TEST_F(LocateTest, LocatedAgainItStartsFromSilence) {
  plugin->setHuntingQ(1.0f);  // Q 20, +24 dB: a long, loud ring
  plugin->setHuntingGain(1.0f);
  const auto silentWhileLocated = [&](const char* what, auto&& leave, auto&& comeBack) {
    plugin->locateFreq(2);
    runEffect(effect(), noise<double>(4800, 3), 512);
    leave();
    runEffect(effect(), Stereo<double>(4800), 512);
    comeBack();
    const double peak = nonSilence(runEffect(effect(), Stereo<double>(4800), 512)).peak;
    EXPECT_EQ(peak, 0.0) << what << ": " << 20 * std::log10(peak) << " dBFS";
  };
  silentWhileLocated("no band located meanwhile", [&] { plugin->locateFreq(-1); }, [&] { plugin->locateFreq(2); });
  silentWhileLocated("Power off meanwhile", [&] { set(kPower, 0.0f); }, [&] { set(kPower, 1.0f); });
}
