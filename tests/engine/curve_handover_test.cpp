// The response curves reach the editor's plot as a display copy that only
// the UI thread's refresh changes, and then as one whole pass of the design
// thread: in each edition (VeloraArden's and VeloraBrisk's kernel curves,
// VeloraCove's band sums).  The stress case runs under ThreadSanitizer in CI.
#include <atomic>
#include <cmath>
#include <cstring>
#include <ostream>
#include <thread>

#include "editions/arden/arden_edition.h"
#include "editions/brisk/brisk_edition.h"
#include "editions/cove/cove_edition.h"
#include "platform/param_steps.h"
#include "tests/support/effect_test_base.h"

namespace {

struct EditionCase {
  const char* name;
  Plugin* (*create)(audioMasterCallback);
};

void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.name; }

const EditionCase kEditions[] = {
    {"Arden", &createArden}, {"Brisk", &createBrisk}, {"Cove", &createCove}};

class CurveHandover : public EffectTestBase, public ::testing::WithParamInterface<EditionCase> {
 protected:
  Plugin* makePlugin() override { return GetParam().create(&RecordingHost::callback); }

  // The display copy, read as the plot reads it.
  ResponseCurves shown() {
    float* overall[2];
    float** bands[2];
    plugin->getResponsePt(&overall[0], &overall[1]);
    plugin->getBandResponsePts(&bands[0], &bands[1]);
    ResponseCurves c;
    for (int set = 0; set < kNumBandSets; ++set) {
      std::memcpy(c.overall[set], overall[set], sizeof c.overall[set]);
      for (int b = 0; b < kNumBands; ++b)
        std::memcpy(c.band[set][b], bands[set][b], sizeof c.band[set][b]);
    }
    return c;
  }
  static bool same(const ResponseCurves& a, const ResponseCurves& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  // A peak in band b of both sets (the LINK view writes both).
  void peak(int band, float freq, float gain) {
    set(kFltType + band, step(kPeaking, 14));
    set(kFltType + 8 + band, step(kPeaking, 14));
    plugin->freqChanged(band, freq);
    plugin->gainChanged(band, gain);
    plugin->waitForDesigns();
  }
  static float step(int32_t i, int32_t n) { return paramLongToCont(i, n); }
};

std::string nameOf(const ::testing::TestParamInfo<EditionCase>& info) { return info.param.name; }

// With LinPhase on where the edition has it: the overall curves are the
// kernel's in VeloraArden and VeloraBrisk.
TEST_P(CurveHandover, ThePlotsCopyChangesOnlyWhenRefreshedAndThenIsTheNewest) {
  plugin->refreshResponseCurves();
  const ResponseCurves before = shown();
  float* overallBefore[2];
  plugin->getResponsePt(&overallBefore[0], &overallBefore[1]);

  peak(2, static_cast<float>(std::log10(50.0) / 3.0), 0.9f);  // 1 kHz
  const ResponseCurves& made = plugin->responseCurves();
  EXPECT_GT(made.overall[0][257], 6.0f) << "the design thread made the peak";
  EXPECT_TRUE(same(shown(), before)) << "the plot's copy waits for the UI thread";

  EXPECT_TRUE(plugin->refreshResponseCurves());
  EXPECT_TRUE(same(shown(), made));
  EXPECT_FALSE(plugin->refreshResponseCurves()) << "nothing new since";
  // A flush or new block sizes change no curve: nothing for the plot to redraw.
  dispatch(effMainsChanged, 0, 0);
  dispatch(effSetBlockSize, 0, 256);
  dispatch(effMainsChanged, 0, 1);
  EXPECT_FALSE(plugin->refreshResponseCurves()) << "suspend and block size";
  float* overallAfter[2];
  plugin->getResponsePt(&overallAfter[0], &overallAfter[1]);
  EXPECT_EQ(overallAfter[0], overallBefore[0]) << "the plot keeps its pointers";
  EXPECT_EQ(overallAfter[1], overallBefore[1]);
}

using CurveHandoverStress = CurveHandover;

// With the overall curves as band sums (LinPhase off), every refreshed copy
// is one pass: each overall curve is the sum of the band curves beside it.
TEST_P(CurveHandoverStress, EveryRefreshShowsOneWholePassWhileBandsChange) {
  set(kLinPhase, step(0, 2));
  for (int b = 0; b < 4; ++b) peak(b, 0.2f + 0.15f * static_cast<float>(b), 0.7f);
  // The host writes until the plot's side has seen enough new sets.
  constexpr int kRefreshes = 400;
  std::atomic<bool> stop{false};
  std::thread host([&] {
    AEffect* e = effect();
    for (int i = 0; !stop && i < 1000000; ++i) {
      const int band = i % 4;
      const float v = static_cast<float>((i * 37) % 1000) / 1000.0f;
      e->setParameter(e, kFltFreq + 8 * (i % 2) + band, v);
      e->setParameter(e, kFltGain + 8 * (i % 2) + band, 1.0f - v);
    }
    stop = true;
  });
  int refreshes = 0;
  int torn = 0;
  auto check = [&] {
    const ResponseCurves c = shown();
    for (int set = 0; set < kNumBandSets; ++set)
      for (int k = 0; k < kPlotPoints; ++k) {
        float sum = 0.0f;
        for (int b = 0; b < kNumBands; ++b) sum += c.band[set][b][k];
        if (c.overall[set][k] != sum) {
          ++torn;
          return;
        }
      }
  };
  while (!stop) {
    if (plugin->refreshResponseCurves()) {
      check();
      if (++refreshes == kRefreshes) stop = true;
    }
    std::this_thread::yield();
  }
  host.join();
  plugin->waitForDesigns();
  plugin->refreshResponseCurves();
  check();
  EXPECT_GT(refreshes, 0);
  EXPECT_EQ(torn, 0) << "of " << refreshes << " refreshes";
  EXPECT_TRUE(same(shown(), plugin->responseCurves())) << "the last pass shows";
}

INSTANTIATE_TEST_SUITE_P(Editions, CurveHandover, ::testing::ValuesIn(kEditions), nameOf);
INSTANTIATE_TEST_SUITE_P(Editions, CurveHandoverStress, ::testing::ValuesIn(kEditions), nameOf);

}  // namespace
