// What sounds follows the stored band values and the channel view, however
// they arrived: set live, restored from a chunk, or set value by value in
// index order as hosts restore their own states.  While linked both
// channels sound the first set; outside LINK each set sounds its own values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/effect_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kBlock = 512;
constexpr size_t kLength = 32768;
constexpr size_t kMeasured = 8192;  // the settled end of each run

float gainValue(double db) { return static_cast<float>(0.5 + db / 48.0); }  // the band's whole gain
float channelValue(ChannelView view) { return paramLongToCont(view - 1, 3); }

struct Path {
  const char* name;
  const EditionFile* file;
  bool linPhase;
};
void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

class LinkState : public ::testing::TestWithParam<Path> {
 protected:
  // A fresh instance (channel view LINK) on the path, rendered offline.
  std::unique_ptr<PluginHost> fresh() {
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    auto h = loadEdition(*GetParam().file, 0, options);
    if (!h) return h;
    h->startProcessing(kRate, kBlock);
    h->setParameter(kLinPhase, paramLongToCont(GetParam().linPhase ? 1 : 0, 2));
    return h;
  }
  // A peak of band `band` in one set (Q 1): as a host writes the four values.
  static void peak(PluginHost& h, int set, int band, float freqValue, double db) {
    h.setParameter(bandIndex(BandField::kType, set, band), paramLongToCont(kPeaking, kBandTypeSteps));
    h.setParameter(bandIndex(BandField::kFreq, set, band), freqValue);
    h.setParameter(bandIndex(BandField::kQ, set, band), 0.5f);
    h.setParameter(bandIndex(BandField::kGain, set, band), gainValue(db));
  }
  // Each channel's level in dB for a sine at hz, from silence.
  static std::array<double, 2> levels(PluginHost& h, double hz) {
    h.suspend();
    h.resume();
    const auto in = sine<float>(kLength, hz, kRate);
    const auto out = runEffect(h.effect(), in, kBlock);
    const size_t from = kLength - kMeasured;
    const double ref = rms(in.left, from);
    return {20.0 * std::log10(rms(out.left, from) / ref), 20.0 * std::log10(rms(out.right, from) / ref)};
  }
  static void expectSameLevels(PluginHost& restored, PluginHost& live, double hz,
                               const std::string& what) {
    const auto want = levels(live, hz);
    const auto got = levels(restored, hz);
    for (int c = 0; c < 2; ++c)
      EXPECT_NEAR(got[c], want[c], 0.05) << what << ", channel " << c << " at " << hz << " Hz";
  }

  ScopedConfigHome configHome;
};

const float k1k = frequencyValue(1000.0);
const float k5k = frequencyValue(5000.0);

}  // namespace

// Index 30 (band 1's second-set frequency) written under LINK changes no
// sound; the chunk holds it, and the restored instance sounds as the live one.
TEST_P(LinkState, ChunkSavedAfterASecondSetWriteUnderLinkSoundsAsLive) {
  auto live = fresh();
  ASSERT_TRUE(live);
  peak(*live, 0, 0, k1k, 12.0);
  live->setParameter(bandIndex(BandField::kFreq, 1, 0), k5k);
  EXPECT_FLOAT_EQ(live->getParameter(bandIndex(BandField::kFreq, 1, 0)), k5k);
  const auto heard = levels(*live, 1000.0);
  EXPECT_NEAR(heard[0], 12.0, 0.1);
  EXPECT_NEAR(heard[1], 12.0, 0.1);

  auto restored = fresh();
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->setChunk(live->getChunk()), 0);
  EXPECT_FLOAT_EQ(restored->getParameter(bandIndex(BandField::kFreq, 1, 0)), k5k);
  for (double hz : {1000.0, 5000.0}) expectSameLevels(*restored, *live, hz, "chunk");
}

// A host restores its own state value by value in index order into a fresh
// instance (view LINK until index 71 comes, after the band values).
TEST_P(LinkState, ValuesSetInIndexOrderSoundAsTheSavedState) {
  auto source = fresh();
  ASSERT_TRUE(source);
  source->setParameter(kChannel, channelValue(kChannelRight));
  peak(*source, 0, 2, 0.5f, 19.0);  // 632 Hz
  peak(*source, 1, 2, 0.5f, -19.0);
  const auto heard = levels(*source, 632.46);
  EXPECT_NEAR(heard[0], 19.0, 0.1);
  EXPECT_NEAR(heard[1], -19.0, 0.1);

  auto byValues = fresh();
  ASSERT_TRUE(byValues);
  for (int32_t i = 0; i < kParameterCount; ++i) byValues->setParameter(i, source->getParameter(i));
  auto byChunk = fresh();
  ASSERT_TRUE(byChunk);
  ASSERT_EQ(byChunk->setChunk(source->getChunk()), 0);
  expectSameLevels(*byValues, *source, 632.46, "values in index order");
  expectSameLevels(*byChunk, *source, 632.46, "chunk");
}

// Leaving LINK, the second set sounds its stored values; a host that sets
// LINK again (no copy) makes both channels sound the first set once more.
TEST_P(LinkState, LeavingLinkSoundsTheSecondSetsStoredValues) {
  auto h = fresh();
  ASSERT_TRUE(h);
  peak(*h, 0, 0, k1k, 12.0);
  h->setParameter(bandIndex(BandField::kFreq, 1, 0), k5k);
  for (ChannelView view : {kChannelLeft, kChannelRight}) {
    h->setParameter(kChannel, channelValue(view));
    const auto at1k = levels(*h, 1000.0);
    const auto at5k = levels(*h, 5000.0);
    EXPECT_NEAR(at1k[0], 12.0, 0.1) << view;
    EXPECT_NEAR(at5k[1], 12.0, 0.1) << view;
    EXPECT_LT(at1k[1], 3.0) << view;

    h->setParameter(kChannel, channelValue(kChannelLink));
    const auto linked = levels(*h, 1000.0);
    EXPECT_NEAR(linked[0], 12.0, 0.1) << view;
    EXPECT_NEAR(linked[1], 12.0, 0.1) << view;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, LinkState,
                         ::testing::Values(Path{"ArdenIir", &kArdenFile, false},
                                           Path{"ArdenLinearPhase", &kArdenFile, true},
                                           Path{"BriskLinearPhase", &kBriskFile, true},
                                           Path{"Cove", &kCoveFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The curves and the linear-phase kernel show what sounds: after a chunk
// whose second set differs, under LINK both halves are the first set's;
// leaving LINK the second half is designed from its own values.
using LinkCurves = EffectTest;

TEST_F(LinkCurves, CurvesAndKernelFollowTheLinkAfterAChunk) {
  set(kLinPhase, paramLongToCont(1, 2));
  set(bandIndex(BandField::kType, 0, 0), paramLongToCont(kPeaking, kBandTypeSteps));
  set(bandIndex(BandField::kFreq, 0, 0), k1k);
  set(bandIndex(BandField::kGain, 0, 0), gainValue(12.0));
  set(bandIndex(BandField::kFreq, 1, 0), k5k);  // stored only, while linked
  void* data = nullptr;
  const VstInt32 size = static_cast<VstInt32>(dispatch(effGetChunk, 0, 0, &data));
  ASSERT_GT(size, 0);
  const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                         static_cast<unsigned char*>(data) + size);
  ASSERT_EQ(dispatch(effSetChunk, 0, size, const_cast<unsigned char*>(chunk.data())), 0);
  plugin->waitForDesigns();

  const ResponseCurves& c = plugin->responseCurves();
  for (int p = 0; p < kPlotPoints; ++p) {
    ASSERT_EQ(c.overall[1][p], c.overall[0][p]) << p;
    ASSERT_EQ(c.band[1][0][p], c.band[0][0][p]) << p;
  }
  const LinearKernel& k = builtKernel();
  ASSERT_TRUE(k.linear);
  for (int64_t i = 0; i < 2 * k.windowSize; ++i)
    ASSERT_EQ(k.spectrum[static_cast<size_t>(i)].lane0(), k.spectrum[static_cast<size_t>(i)].lane1()) << i;

  set(kChannel, channelValue(kChannelLeft));
  plugin->waitForDesigns();
  int differing = 0;
  for (int p = 0; p < kPlotPoints; ++p) differing += c.band[1][0][p] != c.band[0][0][p];
  EXPECT_GT(differing, kPlotPoints / 2);
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(1, 0), 20.0 * std::pow(10.0, 3.0 * static_cast<double>(k5k)));
  int lanesApart = 0;
  for (int64_t i = 0; i < 2 * builtKernel().windowSize; ++i)
    lanesApart += builtKernel().spectrum[static_cast<size_t>(i)].lane0() !=
                  builtKernel().spectrum[static_cast<size_t>(i)].lane1();
  EXPECT_GT(lanesApart, 0);
}
