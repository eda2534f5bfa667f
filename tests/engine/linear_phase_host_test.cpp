// VeloraArden in linear phase as a host sees it: loaded from its .so,
// driven through the effect record, in the default latency mode (every path
// padded to the compensated latency).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/param_steps.h"
#include "tests/support/temp_folder.h"
#include "engine/parameter_index.h"
#include "host/plugin_host.h"
#include "platform/preferences.h"

namespace {

class LinearPhaseHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (latencyMode() != 2) {
      // The latency compensation mode the engine reads when it starts.
      Preferences prefs("com.vantor.VeloraArden");
      ASSERT_TRUE(prefs.setValue("latencycomp", latencyMode()) && prefs.synchronize());
    }
    std::string error;
    // Rendered offline: each block runs with the designs asked for before it.
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    host = PluginHost::load(VELORA_PLUGIN_DIR "/VeloraArden.so", options, &error);
    ASSERT_TRUE(host) << error;
  }
  void TearDown() override {
    host.reset();
  }
  // Sets the window size and starts processing at the rate (which reports
  // the latency anew).
  void start(float rate, int resolution, int quil) {
    host->stopProcessing();
    host->setParameter(kResolution, paramLongToCont(resolution, 3));
    host->setParameter(kQUIL, paramLongToCont(quil, 2));
    host->startProcessing(rate, kBlock);
    host->suspend();
    host->resume();
  }
  // Runs the two channels through the effect in blocks of kBlock (64-bit).
  std::vector<std::vector<double>> run(std::vector<std::vector<double>> in) {
    const size_t n = in[0].size();
    std::vector<std::vector<double>> out(2, std::vector<double>(n));
    for (size_t start = 0; start < n; start += kBlock) {
      const int32_t frames = static_cast<int32_t>(std::min<size_t>(kBlock, n - start));
      double* inputs[2] = {in[0].data() + start, in[1].data() + start};
      double* outputs[2] = {out[0].data() + start, out[1].data() + start};
      host->processDouble(inputs, outputs, frames);
    }
    return out;
  }
  std::vector<std::vector<double>> impulse(size_t n) {
    std::vector<std::vector<double>> x(2, std::vector<double>(n));
    x[0][0] = x[1][0] = 1.0;
    return x;
  }

  virtual int32_t latencyMode() const { return 2; }

  static constexpr int32_t kBlock = 512;
  // The settings folder outlives the effect that writes to it.
  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
};

}  // namespace

TEST_F(LinearPhaseHostTest, ImpulseLeavesAtTheReportedLatencyWhereverThePlainMemberRuns) {
  // The host-rate FIR runs below 80 kHz with QUIL off and from 80 kHz with QUIL on.
  struct Rate {
    float rate;
    int quil;
  };
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's build is slow: the extremes only.
  const Rate rates[] = {{44100, 0}, {96000, 1}};
  const int resolutions[] = {0, 2};
#else
  const Rate rates[] = {{44100, 0}, {48000, 0}, {88200, 1}, {96000, 1}};
  const int resolutions[] = {0, 1, 2};
#endif
  for (const auto& r : rates) {
    for (int resolution : resolutions) {
      start(r.rate, resolution, r.quil);
      const int32_t latency = host->initialDelay();
      ASSERT_EQ(latency, r.rate < 50000 ? 24638 : 49276);
      const auto out = run(impulse(static_cast<size_t>(latency) + 64));
      for (int c = 0; c < 2; ++c) {
        for (size_t i = 0; i < out[c].size(); ++i) {
          const double expected = i == static_cast<size_t>(latency) ? 1.0 : 0.0;
          ASSERT_NEAR(out[c][i], expected, 1e-12) << r.rate << " " << resolution << " " << i;
        }
      }
    }
  }
}

// Mode 0: the member's own delay alone, N/2 + B/2 − 1 = 2048 + 511.
class UncompensatedHostTest : public LinearPhaseHostTest {
 protected:
  int32_t latencyMode() const override { return 0; }
};

TEST_F(UncompensatedHostTest, ImpulseLeavesAfterHalfTheWindowAndHalfTheBlock) {
  start(44100, 0, 0);
  ASSERT_EQ(host->initialDelay(), 0);  // mode 0 tells the host nothing
  const auto out = run(impulse(3000));
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < out[c].size(); ++i)
      ASSERT_NEAR(out[c][i], i == 2559 ? 1.0 : 0.0, 1e-14) << i;
}

TEST_F(LinearPhaseHostTest, BandsMakeASymmetricResponseAroundTheLatency) {
  start(44100, 0, 0);
  host->setParameter(bandIndex(BandField::kType, 0, 2), paramLongToCont(kPeaking, kBandTypeSteps));
  host->setParameter(bandIndex(BandField::kGain, 0, 2), 0.8f);
  host->setParameter(bandIndex(BandField::kType, 0, 5), paramLongToCont(kHiCut12, kBandTypeSteps));
  host->setParameter(bandIndex(BandField::kFreq, 0, 5), 0.8f);
  const size_t latency = static_cast<size_t>(host->initialDelay());
  const size_t half = 2048;  // N/2
  const auto out = run(impulse(latency + half + 1));
  double energy = 0.0;
  for (size_t d = 1; d <= half; ++d) {
    ASSERT_NEAR(out[0][latency + d], out[0][latency - d], 1e-12) << d;
    energy += out[0][latency + d] * out[0][latency + d];
  }
  EXPECT_GT(energy, 1e-4);  // the bands shaped it
  for (size_t i = 0; i + half < latency; ++i) ASSERT_EQ(out[0][i], 0.0) << i;
  EXPECT_EQ(out[0], out[1]);  // linked: both sets alike
}

TEST_F(LinearPhaseHostTest, PlainAndPlainIirCancelWithEveryBandOff) {
  start(44100, 1, 0);
  const size_t latency = static_cast<size_t>(host->initialDelay());
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-0.5, 0.5);
  std::vector<std::vector<double>> in(2, std::vector<double>(latency + 3000));
  for (auto& c : in)
    for (size_t i = 0; i < 3000; ++i) c[i] = static_cast<float>(d(rng));
  const auto fir = run(in);
  host->setParameter(kLinPhase, 0.0f);
  host->suspend();
  host->resume();
  const auto iir = run(in);
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[c].size(); ++i) {
      const double delayed = i < latency ? 0.0 : in[c][i - latency];
      ASSERT_NEAR(fir[c][i], delayed, 1e-12) << i;
      ASSERT_EQ(iir[c][i], delayed) << i;  // the inputs are floats: exact after rounding
    }
}
