// The linear-phase kernel: built from the band sections, handed over once
// per build, all zero with LinPhase off.
#include <cmath>

#include "tests/support/audio_helpers.h"
#include "tests/engine/kernel_fixture.h"

namespace {

// h[n], n = 0 … N/2: the unit impulse through one section per band, in
// long double.
std::vector<long double> truncatedResponse(const CoefficientTables& t, int set, int64_t n) {
  struct State {
    long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  } s[kNumBands];
  std::vector<long double> h(static_cast<size_t>(n / 2 + 1));
  for (size_t i = 0; i < h.size(); ++i) {
    long double v = i == 0 ? 1.0L : 0.0L;
    for (int b = 0; b < kNumBands; ++b) {
      const BiquadCoefficients c = t.section(set, b);
      const long double y = c.b0 * v + c.b1 * s[b].x1 + c.b2 * s[b].x2 - c.a1 * s[b].y1 - c.a2 * s[b].y2;
      s[b].x2 = s[b].x1, s[b].x1 = v, s[b].y2 = s[b].y1, s[b].y1 = y;
      v = y;
    }
    h[i] = v;
  }
  return h;
}

long double autocorrelation(const std::vector<long double>& h, size_t lag) {
  long double sum = 0;
  for (size_t i = 0; i + lag < h.size(); ++i) sum += h[i] * h[i + lag];
  return sum;
}

// Tap m of the expected kernel: the Hamming window of N + 1 points times R(m − N/2).
double expectedTap(const std::vector<long double>& h, int64_t n, int64_t m) {
  const double w = 0.54 - 0.46 * std::cos(2 * M_PI * static_cast<double>(m) / static_cast<double>(n));
  return w * static_cast<double>(autocorrelation(h, static_cast<size_t>(std::llabs(m - n / 2))));
}

double tapAt(const std::vector<double2>& k, int64_t n, int64_t m, int set) {
  const double2 v = k[static_cast<size_t>(m == n ? 1 : 2 * m)];
  return set == 0 ? v.lane1() : v.lane0();
}

}  // namespace

TEST_F(KernelTest, IsTheWindowedAutocorrelationOfTheTruncatedResponse) {
  setBand(0, 1, kLowShelf, 120, 0.5f, 0.7f);
  setBand(0, 3, kPeaking, 1500, 0.8f, 0.2f);
  setBand(0, 6, kHiCut12, 9000, 0.5f, 0.5f);
  setBand(1, 0, kLowCut24, 40, 0.6f, 0.5f);
  setBand(1, 4, kHighShelf, 5000, 0.5f, 0.35f);
  // N = 4096 (Resolution LOW), then 32768 (HIGH with QUIL).
  const struct {
    int resolution, quil;
    int64_t n, stride;
  } sizes[] = {{0, 0, 4096, 1}, {2, 1, 32768, 61}};
  for (const auto& size : sizes) {
    setWindowSize(size.resolution, size.quil);
    const int64_t n = size.n;
    ASSERT_EQ(builtKernel().windowSize, n);
    const std::vector<double2> k = timeKernel();
    for (int set = 0; set < 2; ++set) {
      const std::vector<long double> h = truncatedResponse(coefficients(), set, n);
      const double scale = static_cast<double>(autocorrelation(h, 0));
      for (int64_t m = 0; m <= n; ++m) {
        const bool edge = m < 64 || n - m < 64 || std::llabs(m - n / 2) < 64;
        if (!edge && m % size.stride != 0) continue;
        ASSERT_NEAR(tapAt(k, n, m, set), expectedTap(h, n, m), 1e-12 * scale) << n << " " << set << " " << m;
      }
      // Nothing beyond sample N.
      for (int64_t m = 1; m < n; m += size.stride)
        ASSERT_NEAR(set == 0 ? k[static_cast<size_t>(2 * m + 1)].lane1() : k[static_cast<size_t>(2 * m + 1)].lane0(),
                    0.0, 1e-12 * scale);
      // The window's first entry, 0.08, on the outermost taps.
      EXPECT_NEAR(tapAt(k, n, 0, set), 0.08 * static_cast<double>(autocorrelation(h, static_cast<size_t>(n / 2))),
                  1e-12 * scale);
    }
  }
}

TEST_F(KernelTest, EveryBandOffIsAUnitTapAtTheCentre) {
  const std::vector<double2> k = timeKernel();  // the default program is flat
  const int64_t n = builtKernel().windowSize;
  ASSERT_EQ(n, 4096);
  for (int64_t i = 0; i < 2 * n; ++i) {
    const double expected = i == n ? 1.0 : 0.0;  // sample N/2 sits at position N
    ASSERT_NEAR(k[static_cast<size_t>(i)].lane0(), expected, 1e-15) << i;
    ASSERT_NEAR(k[static_cast<size_t>(i)].lane1(), expected, 1e-15) << i;
  }
}

TEST_F(KernelTest, EachBuildHandsOverOneNewKernel) {
  auto generation = [&] { return builtKernel().generation; };
  uint64_t g = generation();
  setBand(0, 2, kPeaking, 800, 0.5f, 0.8f);  // channel view + four band values
  EXPECT_EQ(generation(), g + 4);
  g = generation();
  dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);  // eight designs, one build
  EXPECT_EQ(generation(), g + 1);
  g = generation();
  set(kResolution, paramLongToCont(1, 3));  // a new N: eight designs, one build
  EXPECT_EQ(generation(), g + 1);
  EXPECT_EQ(builtKernel().windowSize, 8192);
  g = generation();
  plugin->setPresetNo(0);  // nothing is built while the program's values go in
  plugin->waitForDesigns();
  EXPECT_EQ(generation(), g + 1);
  g = generation();
  dispatch(effSetBlockSize, 0, 256);  // the same kernel with the new block length
  EXPECT_EQ(generation(), g + 1);
}

TEST_F(KernelTest, LinPhaseOffLeavesAZeroKernelAndBandSumCurves) {
  setBand(0, 2, kPeaking, 800, 0.5f, 0.8f);
  setBand(1, 5, kHiCut24, 6000, 0.5f, 0.5f);
  set(kLinPhase, paramLongToCont(0, 2));
  plugin->setPresetNo(0);  // the recall builds whatever LinPhase is
  plugin->waitForDesigns();
  const LinearKernel& k = builtKernel();
  EXPECT_FALSE(k.linear);
  for (int64_t i = 0; i < 2 * k.windowSize; ++i) {
    ASSERT_EQ(k.spectrum[static_cast<size_t>(i)].lane0(), 0.0);
    ASSERT_EQ(k.spectrum[static_cast<size_t>(i)].lane1(), 0.0);
  }
  const ResponseCurves& c = plugin->responseCurves();
  for (int set = 0; set < 2; ++set)
    for (int p = 0; p < kPlotPoints; ++p) {
      float sum = 0.0f;
      for (int b = 0; b < kNumBands; ++b) sum += c.band[set][b][p];
      ASSERT_EQ(c.overall[set][p], sum);
    }
}

TEST_F(KernelTest, ScalarTwinBuildsTheSameKernel) {
  setBand(0, 3, kPeaking, 1000, 0.7f, 0.9f);
  setBand(1, 1, kLowShelf, 200, 0.5f, 0.25f);
  kernel().calcKernelSSE2();
  const std::vector<double2> vector = timeKernel();
  kernel().calcKernel();
  const std::vector<double2> scalar = timeKernel();
  for (size_t i = 0; i < vector.size(); ++i) {
    ASSERT_NEAR(scalar[i].lane0(), vector[i].lane0(), 1e-13) << i;
    ASSERT_NEAR(scalar[i].lane1(), vector[i].lane1(), 1e-13) << i;
  }
}

// A recall that switches LinPhase on goes on with the IIR path until its
// kernel is built: audio between the new values and the build is not silent.
TEST_F(KernelTest, RecallThatTurnsLinPhaseOnNeverPlaysAZeroKernel) {
  plugin->setLatencySettings(0);
  set(kLinPhase, paramLongToCont(0, 2));
  plugin->setPresetNo(0);  // a zero kernel is now the latest
  plugin->waitForDesigns();
  ASSERT_FALSE(builtKernel().linear);
  plugin->CPresetSystemEffect::setParameter(kLinPhase, paramLongToCont(1, 2));  // the program alone
  dispatch(effMainsChanged, 0, 0);
  const auto in = sine<float>(512, 1000, 44100);
  double level = -1;
  beforeBuild([&] { level = rms(runEffect(effect(), in, 512).left, 0); });
  plugin->setPresetNo(0);
  plugin->waitForDesigns();
  beforeBuild(nullptr);
  EXPECT_NEAR(level, rms(in.left, 0), 1e-3);
  // Once built, the FIR runs: the same sine now comes out N/2 + B/2 − 1 late.
  EXPECT_TRUE(builtKernel().linear);
  const auto out = runEffect(effect(), in, 512);
  EXPECT_EQ(rms(out.left, 0), 0.0);
}

TEST_F(KernelTest, LinkCopiesTheShownSetsCurvesAndKernelLane) {
  setBand(0, 2, kPeaking, 800, 0.5f, 0.8f);
  setBand(1, 5, kHiCut24, 6000, 0.5f, 0.5f);
  set(kChannel, paramLongToCont(0, 3));  // LEFT shown: the first set is the source
  const uint64_t before = builtKernel().generation;
  plugin->setLink();
  plugin->waitForDesigns();
  EXPECT_EQ(builtKernel().generation, before + 1);  // handed over, not rebuilt
  const ResponseCurves& c = plugin->responseCurves();
  for (int p = 0; p < kPlotPoints; ++p) {
    ASSERT_EQ(c.overall[1][p], c.overall[0][p]);
    for (int b = 0; b < kNumBands; ++b) ASSERT_EQ(c.band[1][b][p], c.band[0][b][p]);
  }
  EXPECT_GT(c.overall[0][242], 10.0f);  // the peak at 800 Hz shows
  const LinearKernel& k = builtKernel();
  for (int64_t i = 0; i < 2 * k.windowSize; ++i)
    ASSERT_EQ(k.spectrum[static_cast<size_t>(i)].lane0(), k.spectrum[static_cast<size_t>(i)].lane1());
}
