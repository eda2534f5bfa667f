// The linear-phase FIR stage as a host meets it, loaded from the plug-in
// file: switched back on after the IIR or the Power-off member ran, it
// starts empty (silence in, silence out, never the audio it held when it
// stopped), while a change between two FIR members carries it on; and a
// block with values too big for its transform is dropped in its channel
// as a block with an infinity is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 512;

// Rendered offline: each block runs with the designs asked for before it,
// so a switch takes effect at the next block.  Every band off: the IIR
// members give exact silence for silence.
std::unique_ptr<PluginHost> loadForFir(const EditionFile& edition, int latencyMode) {
  auto host = loadEditionOffline(edition, latencyMode);
  if (!host) return host;
  for (int i = kFltType; i < kFltFreq; ++i)
    host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  return host;
}

double peak(const Stereo<double>& s) {
  double m = 0.0;
  for (size_t i = 0; i < s.size(); ++i) m = std::max({m, std::fabs(s.left[i]), std::fabs(s.right[i])});
  return m;
}

struct Resume {
  const char* name;
  const EditionFile* edition;
  float rate;
  bool quil;
  int32_t switched;  // LinPhase or Power, off and on again
};

// Plain (44.1 kHz), Upsampled after UpsampledIIR (48 kHz with QUIL, the
// resampler rings in use on both sides) and Downsampled4 (192 kHz).
const Resume kResumes[] = {
    {"ArdenLinPhase", &kArdenFile, 44100, false, kLinPhase},
    {"ArdenPower", &kArdenFile, 44100, false, kPower},
    {"BriskLinPhase", &kBriskFile, 44100, false, kLinPhase},
    {"BriskPower", &kBriskFile, 44100, false, kPower},
    {"ArdenLinPhaseUpsampled", &kArdenFile, 48000, true, kLinPhase},
    {"ArdenPowerDownsampled4", &kArdenFile, 192000, false, kPower},
};

class FirResumeTest : public ::testing::TestWithParam<Resume> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

// Noise through the linear phase, the switch off, silence long enough to
// empty the latency delay line, the switch on again: the silence that
// follows stays silent.
TEST_P(FirResumeTest, SilenceStaysSilentWhenTheStageResumes) {
  const Resume& c = GetParam();
  auto host = loadForFir(*c.edition, 2);
  ASSERT_TRUE(host);
  host->setParameter(kQUIL, paramLongToCont(c.quil, 2));
  host->startProcessing(c.rate, static_cast<int32_t>(kBlock));
  const auto second = static_cast<size_t>(c.rate);
  AEffect* e = host->effect();

  const auto heard = runEffect(e, noise<double>(second, 5), kBlock);
  ASSERT_GT(peak(heard), 0.1);  // the noise came through
  host->setParameter(c.switched, 0.0f);
  runEffect(e, Stereo<double>(second), kBlock);
  host->setParameter(c.switched, 1.0f);
  EXPECT_EQ(peak(runEffect(e, Stereo<double>(second), kBlock)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Switches, FirResumeTest, ::testing::ValuesIn(kResumes),
                         [](const auto& info) { return std::string(info.param.name); });

// A rate change without a suspend moves from Plain to Downsampled2 with the
// same window and block length: the impulse the stage holds still comes out.
TEST(FirMemberChange, CarriesTheStageOn) {
  ScopedConfigHome configHome;
  auto host = loadForFir(kArdenFile, 0);
  ASSERT_TRUE(host);
  host->startProcessing(44100, static_cast<int32_t>(kBlock));
  AEffect* e = host->effect();
  // Plain delays by 2048 + 512 − 1: the impulse is still inside.
  EXPECT_EQ(peak(runEffect(e, impulse<double>(kBlock), kBlock)), 0.0);
  host->setSampleRate(96000);
  EXPECT_GT(peak(runEffect(e, Stereo<double>(16 * kBlock), kBlock)), 0.2);
}

// In 64-bit processing, ±1e308 two samples apart keep the block's DC and
// Nyquist bins finite while its inner bins overflow: the block must go as
// one with an infinity goes, in its own channel only.
TEST(FirHugeInput, ABlockBeyondTheLargestFloatIsDroppedAsAnInfinity) {
  ScopedConfigHome configHome;
  // No latency padding: the block comes out after 2559 samples.
  auto huge = loadForFir(kArdenFile, 0);
  auto infinite = loadForFir(kArdenFile, 0);
  ASSERT_TRUE(huge && infinite);
  for (PluginHost* h : {huge.get(), infinite.get()}) h->startProcessing(44100, static_cast<int32_t>(kBlock));
  const size_t at = 3 * kBlock + 100;
  auto in = noise<double>(32 * kBlock, 7);
  Stereo<double> withInfinity = in;
  in.left[at] = 1e308;
  in.left[at + 2] = -1e308;
  withInfinity.left[at] = std::numeric_limits<double>::infinity();
  const auto out = runEffect(huge->effect(), in, kBlock);
  const auto reference = runEffect(infinite->effect(), withInfinity, kBlock);
  size_t nonFinite = 0;
  for (size_t i = 0; i < out.size(); ++i) nonFinite += !std::isfinite(out.left[i]) + !std::isfinite(out.right[i]);
  EXPECT_EQ(nonFinite, 0u);
  // The block's place in the left output is silent (every band off: the
  // kernel is a unit impulse).
  EXPECT_LT(std::fabs(out.left[at + 2559]), 1e-9);
  EXPECT_EQ(out.left, reference.left);
  EXPECT_EQ(out.right, reference.right);
}
