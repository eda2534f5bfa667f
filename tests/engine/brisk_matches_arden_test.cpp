// VeloraBrisk equalizes exactly like VeloraArden at the same window: with
// Resolution LOW both run the same sizes, so in the latency modes that add
// no edition-specific padding (0 and 1) the two files give the same audio.
#include <gtest/gtest.h>

#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kBlock = 480;

class BriskMatchesArden : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    arden = loadEdition(kArdenFile, GetParam());
    brisk = loadEdition(kBriskFile, GetParam());
    ASSERT_TRUE(arden && brisk);
  }
  // Applies the same calls to both.
  template <typename Call>
  void both(Call&& call) {
    call(*arden);
    call(*brisk);
  }
  // A few bands that shape the whole range, different in the two sets.
  void shapeBands() {
    both([](PluginHost& h) {
      h.setParameter(kLinPhase, 0.0f);  // no kernel built for every single edit
      h.setParameter(kChannel, paramLongToCont(0, 3));  // LEFT: the sets differ
      const struct {
        int set, band, type;
        float freq, q, gain;
      } bands[] = {{0, 0, kLowCut24, 0.1f, 0.5f, 0.5f},  {0, 2, kPeaking, 0.5f, 0.7f, 0.8f},
                   {0, 5, kHighShelf, 0.8f, 0.4f, 0.3f}, {1, 1, kLowShelf, 0.3f, 0.5f, 0.7f},
                   {1, 4, kPeaking, 0.65f, 0.9f, 0.2f},  {1, 7, kHiCut12, 0.9f, 0.5f, 0.5f}};
      for (const auto& b : bands) {
        h.setParameter(bandIndex(BandField::kType, b.set, b.band),
                       paramLongToCont(b.type, kBandTypeSteps));
        h.setParameter(bandIndex(BandField::kFreq, b.set, b.band), b.freq);
        h.setParameter(bandIndex(BandField::kQ, b.set, b.band), b.q);
        h.setParameter(bandIndex(BandField::kGain, b.set, b.band), b.gain);
      }
    });
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> arden, brisk;
};

}  // namespace

TEST_P(BriskMatchesArden, SameAudioAtResolutionLow) {
  shapeBands();
  const auto in64 = noise<double>(20000, 7);
  Stereo<float> in32(in64.size());
  for (size_t i = 0; i < in64.size(); ++i) {
    in32.left[i] = static_cast<float>(in64.left[i]);
    in32.right[i] = static_cast<float>(in64.right[i]);
  }
#if defined(__SANITIZE_ADDRESS__)
  const float rates[] = {44100.0f, 192000.0f};  // the sanitizer's build is slow
#else
  const float rates[] = {44100.0f, 96000.0f, 192000.0f};
#endif
  for (float rate : rates) {
    for (int path = 0; path < 4; ++path) {
      const bool linPhase = path & 1;
      const bool quil = path & 2;
      both([&](PluginHost& h) {
        h.stopProcessing();
        h.setParameter(kLinPhase, paramLongToCont(linPhase, 2));
        h.setParameter(kResolution, paramLongToCont(0, 3));
        h.startProcessing(rate, kBlock);
        h.setParameter(kQUIL, paramLongToCont(quil, 2));
        h.suspend();
        h.resume();
      });
      ASSERT_EQ(arden->initialDelay(), brisk->initialDelay());
      const auto what = std::to_string(static_cast<int>(rate)) + (linPhase ? " lin" : " iir") +
                        (quil ? " quil" : "");
      const auto a64 = runEffect(arden->effect(), in64, kBlock);
      const auto b64 = runEffect(brisk->effect(), in64, kBlock);
      ASSERT_EQ(a64.left, b64.left) << what;
      ASSERT_EQ(a64.right, b64.right) << what;
      const auto a32 = runEffect(arden->effect(), in32, kBlock);
      const auto b32 = runEffect(brisk->effect(), in32, kBlock);
      ASSERT_EQ(a32.left, b32.left) << what;
      ASSERT_EQ(a32.right, b32.right) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LatencyModes, BriskMatchesArden, ::testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });
