// VeloraBrisk as a host sees it: its identity, the latencies of its
// smaller transforms, and an impulse through every member.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "editions/brisk/brisk_edition.h"
#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/effect_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kBlock = 512;

class BriskHostTest : public ::testing::Test {
 protected:
  // Rendered offline: each block runs with the designs asked for before it.
  void load(int latencyMode) {
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    host = loadEdition(kBriskFile, latencyMode, options);
    ASSERT_TRUE(host);
    for (int i = kFltType; i < kFltFreq; ++i)
      host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  }
  void use(float rate, bool linPhase, bool quil, int resolution = 0, int32_t block = kBlock) {
    host->stopProcessing();
    host->setParameter(kLinPhase, paramLongToCont(linPhase, 2));
    host->setParameter(kResolution, paramLongToCont(resolution, 3));
    host->startProcessing(rate, block);
    host->setParameter(kQUIL, paramLongToCont(quil, 2));
    host->suspend();
    host->resume();
  }
  // Where an impulse entering at host sample 1 leaves (sample 1 meets the
  // x4 decimation's centre on a phase-0 sample).
  size_t impulseDelay(size_t latency, int32_t block = kBlock) {
    const auto out = runEffect(host->effect(), impulse<double>(latency + 300, 1.0, 1.0, 1),
                               static_cast<size_t>(block));
    EXPECT_GT(out.left[peakIndex(out.left)], 0.2);  // spread over the phases of a resampler
    return peakIndex(out.left) - 1;
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
};

}  // namespace

TEST_F(BriskHostTest, Identity) {
  load(2);
  EXPECT_EQ(host->uniqueId(), fourCharCode("Vxb1"));
  EXPECT_EQ(fourCharText(host->uniqueId()), "Vxb1");
  EXPECT_EQ(host->getEffectName(), "Vantor Velora Brisk");
  EXPECT_EQ(host->getProductString(), "Linear-phase parametric equalizer");
  EXPECT_EQ(host->getVendorString(), "Vantor");
  EXPECT_TRUE(host->hasFlag(effFlagsHasEditor));
  // Resolution is kept but shows nothing of itself.
  EXPECT_EQ(host->getParameterName(kResolution), "Resolution");
  for (int step = 0; step < 3; ++step) {
    host->setParameter(kResolution, paramLongToCont(step, 3));
    EXPECT_FLOAT_EQ(host->getParameter(kResolution), paramLongToCont(step, 3));
    EXPECT_EQ(host->getParameterDisplay(kResolution), "n/a");
    char probe[64] = {'1', 'E', 'A', 'D'};
    const float value = paramLongToCont(step, 3);
    std::memcpy(probe + 4, &value, sizeof value);
    host->dispatch(effGetParamDisplay, kResolution, 0, probe);
    EXPECT_STREQ(probe, "n/a");
  }
}

TEST_F(BriskHostTest, InitialDelayAtTheStandardRates) {
  load(2);
  const struct {
    float rate;
    int32_t delay;
  } cases[] = {{44100, 6206},   {48000, 6206},   {88200, 12412},
               {96000, 12412},  {176400, 24826}, {192000, 24826}};
  for (const auto& c : cases) {
    host->setSampleRate(c.rate);
    EXPECT_EQ(host->initialDelay(), c.delay) << c.rate;
  }
}

// Mode 0: the window follows QUIL alone, so every Resolution gives the same
// delay: N = 4096 (8192 with QUIL), B from the block size of 512.
TEST_F(BriskHostTest, ActualLatenciesAreTheSameAtEveryResolution) {
  load(0);
  const struct {
    float rate;
    bool linPhase, quil;
    size_t latency;
  } cases[] = {
      {44100, true, false, 2048 + 512 - 1},         // h − 1
      {44100, true, true, (4096 + 1024) / 2 + 62},  // h/2 + 62
      {96000, true, false, 2 * (2048 + 256) + 124}, // 2h + 124
      {96000, true, true, 4096 + 512 - 1},          // h − 1
      {44100, false, true, 63},
      {96000, false, false, 0},
  };
  for (const auto& c : cases) {
    for (int resolution = 0; resolution < 3; ++resolution) {
      use(c.rate, c.linPhase, c.quil, resolution);
      EXPECT_EQ(host->initialDelay(), 0);
      EXPECT_EQ(impulseDelay(c.latency), c.latency)
          << c.rate << (c.linPhase ? " lin" : " iir") << (c.quil ? " quil" : "") << " res"
          << resolution;
    }
  }
}

// Mode 2: every member, Power off included, is padded to the compensated
// latency; the longest padding (24826 at 192 kHz with LinPhase or Power off)
// fills the whole delay line.
TEST_F(BriskHostTest, ImpulseLeavesAtTheReportedLatencyFromEveryMember) {
  load(2);
  for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
    for (int path = 0; path < 5; ++path) {
      const bool power = path < 4;
      const bool linPhase = path & 1;
      const bool quil = path & 2;
      use(rate, linPhase, quil);
      host->setParameter(kPower, paramLongToCont(power, 2));
      const int32_t delay = host->initialDelay();
      EXPECT_EQ(delay, rate < 50000 ? 6206 : rate < 100000 ? 12412 : 24826);
      EXPECT_EQ(impulseDelay(static_cast<size_t>(delay)), static_cast<size_t>(delay))
          << rate << " power " << power << " lin " << linPhase << " quil " << quil;
    }
    host->setParameter(kPower, 1.0f);
  }
  // The largest block length at 192 kHz: the x4 member's own delay, one more
  // than the compensated latency, is what the host is told.
  use(192000, true, false, 0, 16384);
  EXPECT_EQ(host->initialDelay(), 24827);
  EXPECT_EQ(impulseDelay(24827, 16384), 24827u);
}

// A change of the Resolution step still starts the engine afresh (nothing of
// the earlier signal comes out), though the window size stays.
TEST_F(BriskHostTest, ResolutionStepChangeClearsTheState) {
  load(2);
  use(44100, true, false);
  const auto tail = [&](int resolution) {
    runEffect(host->effect(), noise<double>(8000), kBlock);
    host->setParameter(kResolution, paramLongToCont(resolution, 3));
    const auto out = runEffect(host->effect(), Stereo<double>(8000), kBlock);
    return std::fabs(out.left[peakIndex(out.left)]);
  };
  EXPECT_EQ(tail(1), 0.0);   // LOW to MED: flushed
  EXPECT_GT(tail(1), 0.01);  // MED again: nothing happens
}

// The info page's latency text carries no compensation state.
class BriskLatencyText : public EffectTest {
 protected:
  Plugin* makePlugin() override { return createBrisk(&RecordingHost::callback); }
  std::string latencyText() {
    char text[Plugin::kLatencyTextSize];
    plugin->getLatency(text);
    return text;
  }
};

TEST_F(BriskLatencyText, SamplesAndMilliseconds) {
  const struct {
    float rate;
    const char* text;
  } cases[] = {{44100, "6206 samples (140.73 ms)"},   {48000, "6206 samples (129.29 ms)"},
               {88200, "12412 samples (140.73 ms)"},  {96000, "12412 samples (129.29 ms)"},
               {176400, "24826 samples (140.74 ms)"}, {192000, "24826 samples (129.30 ms)"}};
  for (const auto& c : cases) {
    dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
    EXPECT_EQ(latencyText(), c.text);
  }
  plugin->setLatencySettings(0);
  set(kLinPhase, 0.0f);
  EXPECT_EQ(latencyText(), "0 samples (0.00 ms)");
}
