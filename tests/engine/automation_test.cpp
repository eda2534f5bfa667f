// Automation as hosts play it: band writes on the processing thread right
// before each process call.  The designs follow on the design thread and
// reach the audio thread as one unit; an offline render waits for them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "tests/support/temp_folder.h"
#include "tests/engine/held_design_fixture.h"

namespace {

constexpr int32_t kBlock = 512;

std::unique_ptr<PluginHost> loadArden(int32_t processLevel) {
  HostOptions options;
  options.processLevel = processLevel;
  std::string error;
  auto host = PluginHost::load(VELORA_PLUGIN_DIR "/VeloraArden.so", options, &error);
  EXPECT_TRUE(host) << error;
  return host;
}

// Noise in the host's own input buffers, the same for every host.
void fillInputs(PluginHost& host, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-0.5, 0.5);
  for (int c = 0; c < 2; ++c)
    for (int32_t i = 0; i < kBlock; ++i) host.inputsDouble().channel(c)[i] = d(rng);
}

std::vector<double> processBlock(PluginHost& host) {
  host.processDouble(kBlock);
  const double* left = host.outputsDouble().channel(0);
  const double* right = host.outputsDouble().channel(1);
  std::vector<double> out(left, left + kBlock);
  out.insert(out.end(), right, right + kBlock);
  return out;
}

// The member's settings, each band set on its own (channel view RIGHT).
void applySettings(PluginHost& host, const MemberSettings& m) {
  host.setParameter(kLinPhase, paramLongToCont(m.linPhase, 2));
  host.setParameter(kResolution, paramLongToCont(m.resolution, 3));
  host.setParameter(kQUIL, paramLongToCont(m.quil, 2));
  host.setParameter(kChannel, paramLongToCont(1, 3));
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b)
      host.setParameter(bandIndex(BandField::kType, set, b), paramLongToCont(kPeaking, kBandTypeSteps));
}

}  // namespace

// A burst of band writes between blocks ends, once its designs have been
// handed over, exactly where an effect given the final values starts.
TEST(Automation, BurstOfWritesEndsWhereAFreshEffectStarts) {
  const ScopedConfigHome configHome;
  for (const MemberSettings& m : kEveryMember) {
    SCOPED_TRACE(describe(m));
    auto played = loadArden(kVstProcessLevelRealtime);
    ASSERT_TRUE(played);
    applySettings(*played, m);
    played->startProcessing(m.rate, kBlock);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> index(kFltFreq, kPlotRange - 1);
    std::uniform_real_distribution<float> value(0.1f, 0.9f);
    std::map<int32_t, float> last;
    for (int block = 0; block < 24; ++block) {
      for (int w = 0; w < 8; ++w) {
        const int32_t i = index(rng);
        last[i] = value(rng);
        played->setParameter(i, last[i]);
      }
      fillInputs(*played, 1);
      processBlock(*played);
    }
    played->suspend();  // returns with the designs done
    played->resume();

    auto fresh = loadArden(kVstProcessLevelRealtime);
    ASSERT_TRUE(fresh);
    applySettings(*fresh, m);
    for (const auto& [i, v] : last) fresh->setParameter(i, v);
    fresh->startProcessing(m.rate, kBlock);
    fresh->suspend();
    fresh->resume();

    for (int block = 0; block < 4; ++block) {
      fillInputs(*played, 20 + block);
      fillInputs(*fresh, 20 + block);
      ASSERT_EQ(processBlock(*played), processBlock(*fresh)) << "block " << block;
    }
  }
}

// Offline, every block runs with the designs its writes asked for: two
// renders of the same automation come out the same, whatever the thread timing.
TEST(Automation, OfflineRenderWithAutomationIsRepeatable) {
  const ScopedConfigHome configHome;
  auto render = [] {
    auto host = loadArden(kVstProcessLevelOffline);
    std::vector<double> out;
    if (!host) return out;
    applySettings(*host, {48000, true, false, 2, kBlock});  // Resolution HIGH
    host->startProcessing(48000.0f, kBlock);
    for (int block = 0; block < 40; ++block) {
      for (int b = 0; b < kNumBands; ++b)
        host->setParameter(bandIndex(BandField::kFreq, b % 2, b),
                           0.2f + 0.6f * static_cast<float>((7 * block + b) % 31) / 31.0f);
      fillInputs(*host, static_cast<unsigned>(block));
      const std::vector<double> y = processBlock(*host);
      out.insert(out.end(), y.begin(), y.end());
    }
    return out;
  };
  const std::vector<double> first = render();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(render(), first);
}

using DesignHandOverTest = HeldDesignTest;

// Switching LinPhase on at 88.2 kHz and above lowers the rate the bands are
// designed at.  Until the kernel arrives the IIR path goes on with its own
// coefficients, so no block has its band anywhere but where it was set.
TEST_F(DesignHandOverTest, LinPhaseSwitchNeverMovesTheBands) {
  for (float rate : {96000.0f, 192000.0f}) {
    SCOPED_TRACE(rate);
    // Blocks of whole periods of the 1 kHz sine at either rate.
    constexpr int32_t kPeriods = 576;
    use({rate, false, false, 0, kPeriods});
    setBand(0, 2, kPeaking, 1000, 0.5f, 0.75f);  // +12 dB at 1 kHz
    setBand(1, 2, kPeaking, 1000, 0.5f, 0.75f);
    const auto in = sine<float>(static_cast<size_t>(kPeriods), 1000, rate, 0.1);
    auto gainDb = [&](const Stereo<float>& out) {
      return 20 * std::log10(rms(out.left, 0) / rms(in.left, 0));
    };
    for (int block = 0; block < 40; ++block) runEffect(effect(), in, kPeriods);  // settled

    holdDesigns();
    automate(kLinPhase, 1.0f);
    for (int block = 0; block < 20; ++block)
      ASSERT_NEAR(gainDb(runEffect(effect(), in, kPeriods)), 12.0, 0.1) << "held, block " << block;
    hold->release();
    plugin->waitForDesigns();
    // The FIR path once it has filled: the band still at 1 kHz.
    const int64_t refill = actualLatency() / kPeriods + 2;
    for (int64_t block = 0; block < refill; ++block) runEffect(effect(), in, kPeriods);
    for (int block = 0; block < 4; ++block)
      ASSERT_NEAR(gainDb(runEffect(effect(), in, kPeriods)), 12.0, 0.1)
          << "linear phase, block " << block;
    set(kLinPhase, 0.0f);
  }
}

// The host's configuration calls return with every design asked for before
// them done (a slow design thread is simulated by a pass that dawdles).
TEST_F(DesignHandOverTest, HostConfigurationReturnsFullyDesigned) {
  const struct {
    const char* what;
    std::function<void(HeldDesignTest&)> call;
  } calls[] = {
      {"suspend", [](HeldDesignTest& t) { t.dispatchFor(effMainsChanged, 0, 0); }},
      {"resume", [](HeldDesignTest& t) { t.dispatchFor(effMainsChanged, 0, 1); }},
      {"setSampleRate", [](HeldDesignTest& t) { t.dispatchFor(effSetSampleRate, 0, 0, 48000.0f); }},
      {"setBlockSize", [](HeldDesignTest& t) { t.dispatchFor(effSetBlockSize, 0, 256); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.what);
    plugin->waitForDesigns();
    std::atomic<unsigned> designedBands{0};
    dynamic_cast<ObservedParts&>(plugin->engineParts()).observer = [&](const std::string& stage) {
      if (stage.rfind("band", 0) != 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      designedBands |= 1u << std::stoi(stage.substr(5));
    };
    automate(bandIndex(BandField::kGain, 0, 4), 0.9f);
    c.call(*this);
    EXPECT_TRUE(designedBands.load() & (1u << 4));
    plugin->waitForDesigns();
    dynamic_cast<ObservedParts&>(plugin->engineParts()).observer = nullptr;
  }
}
