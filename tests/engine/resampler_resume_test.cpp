// The resampler rings as a host meets them: a member that runs them, taking
// over from calls that did not (the Power-off member, a member at another
// rate after the host changed it without a suspend), starts them from
// silence, never from the audio they held when they last ran.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 512;

struct Resume {
  const char* name;
  const EditionFile* edition;
  float rate;
  bool linPhase;
  bool quil;
  // Left meanwhile by Power off, or by this rate (0: by Power).
  float otherRate;
};

void PrintTo(const Resume& r, std::ostream* os) { *os << r.name; }

const Resume kResumes[] = {
    // UpsampledIIR after the Power-off member.
    {"ArdenUpsampledIirAfterPowerOff", &kArdenFile, 48000, false, true, 0},
    {"BriskUpsampledIirAfterPowerOff", &kBriskFile, 48000, false, true, 0},
    // UpsampledIIR after PlainIIR (QUIL at 96 kHz).
    {"ArdenUpsampledIirAfterRateChange", &kArdenFile, 48000, false, true, 96000},
    // Downsampled2 after Plain, the FIR stage carried on between them.
    {"ArdenDownsampled2AfterRateChange", &kArdenFile, 96000, true, false, 44100},
};

class ResamplerResumeTest : public ::testing::TestWithParam<Resume> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(ResamplerResumeTest, SilenceStaysSilentWhenTheRingsRunAgain) {
  const Resume& r = GetParam();
  auto host = loadEditionOffline(*r.edition, 0);  // no padding: only the members delay
  ASSERT_TRUE(host);
  for (int i = kFltType; i < kFltFreq; ++i) host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  host->setParameter(kLinPhase, paramLongToCont(r.linPhase, 2));
  host->setParameter(kQUIL, paramLongToCont(r.quil, 2));
  host->startProcessing(r.rate, static_cast<int32_t>(kBlock));
  AEffect* e = host->effect();
  const auto second = static_cast<size_t>(r.rate);

  ASSERT_GT(nonSilence(runEffect(e, noise<double>(second, 4), kBlock)).peak, 0.1);
  if (r.otherRate > 0)
    host->setSampleRate(r.otherRate);
  else
    host->setParameter(kPower, 0.0f);
  runEffect(e, Stereo<double>(second), kBlock);
  if (r.otherRate > 0)
    host->setSampleRate(r.rate);
  else
    host->setParameter(kPower, 1.0f);
  const NonSilence out = nonSilence(runEffect(e, Stereo<double>(second / 2), kBlock));
  EXPECT_EQ(out.frames, 0u) << "peak " << 20.0 * std::log10(out.peak) << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(Members, ResamplerResumeTest, ::testing::ValuesIn(kResumes),
                         [](const auto& info) { return std::string(info.param.name); });
