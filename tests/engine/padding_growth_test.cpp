// The latency padding as a host meets it in latency mode 2: loud noise with
// Power (or LinPhase) off fills the long padding; on, the padding shrinks;
// off again over silence, it grows back.  The slots it takes into use again
// must give silence, never the noise they held the last time it was long.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr float kRate = 44100.0f;

struct Case {
  const char* name;
  const EditionFile* edition;
  int32_t resolution;  // 0 LOW, 2 HIGH
  int32_t switched;    // Power or LinPhase
  int32_t processLevel;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int32_t kRealtime = kVstProcessLevelRealtime;
constexpr int32_t kOffline = kVstProcessLevelOffline;

const Case kCases[] = {
    {"ArdenLowPowerRealtime", &kArdenFile, 0, kPower, kRealtime},
    {"ArdenLowPowerOffline", &kArdenFile, 0, kPower, kOffline},
    {"ArdenHighPowerRealtime", &kArdenFile, 2, kPower, kRealtime},
    {"ArdenHighPowerOffline", &kArdenFile, 2, kPower, kOffline},
    {"ArdenLowLinPhaseRealtime", &kArdenFile, 0, kLinPhase, kRealtime},
    {"ArdenLowLinPhaseOffline", &kArdenFile, 0, kLinPhase, kOffline},
    {"ArdenHighLinPhaseRealtime", &kArdenFile, 2, kLinPhase, kRealtime},
    {"ArdenHighLinPhaseOffline", &kArdenFile, 2, kLinPhase, kOffline},
    {"BriskPowerRealtime", &kBriskFile, 0, kPower, kRealtime},
    {"BriskPowerOffline", &kBriskFile, 0, kPower, kOffline},
    {"BriskLinPhaseRealtime", &kBriskFile, 0, kLinPhase, kRealtime},
    {"BriskLinPhaseOffline", &kBriskFile, 0, kLinPhase, kOffline},
};

class PaddingGrowthTest : public ::testing::TestWithParam<Case> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(PaddingGrowthTest, SilenceStaysSilentWhenThePaddingGrowsBack) {
  const Case& c = GetParam();
  HostOptions options;
  options.processLevel = c.processLevel;
  auto host = loadEdition(*c.edition, 2, options);
  ASSERT_TRUE(host);
  // Every band off: the members pass silence as exact silence.
  for (int i = kFltType; i < kFltFreq; ++i) host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  host->setParameter(kResolution, paramLongToCont(c.resolution, 3));
  host->setParameter(c.switched, 0.0f);
  host->startProcessing(kRate, kBlock);
  AEffect* e = host->effect();
  const auto latency = static_cast<size_t>(host->initialDelay());
  ASSERT_GT(latency, 0u);
  // A switch of LinPhase lands with its designs; offline the next block
  // waits for them, in real time a host's repeated rate call does.
  const auto flip = [&](float value) {
    host->setParameter(c.switched, value);
    if (c.processLevel == kRealtime) host->setSampleRate(kRate);
  };

  // Loud noise fills the long padding, then the short padding runs over
  // silence for longer than the latency.
  Stereo<double> loud = noise<double>(latency + 4 * kBlock, 3);
  for (size_t i = 0; i < loud.size(); ++i) loud.left[i] *= 4.0, loud.right[i] *= 4.0;
  ASSERT_GT(nonSilence(runEffect(e, loud, kBlock)).peak, 1.0);
  flip(1.0f);
  runEffect(e, Stereo<double>(latency + 4 * kBlock), kBlock);
  flip(0.0f);
  const NonSilence l = nonSilence(runEffect(e, Stereo<double>(latency + 4 * kBlock), kBlock));
  EXPECT_EQ(l.frames, 0u) << "peak " << 20.0 * std::log10(l.peak) << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(Switches, PaddingGrowthTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
