// Locating bands from the editor's thread and toggling QUIL and the rate
// from the host's while audio runs through the resampled and located paths.
// Run under ThreadSanitizer in CI.
#include <atomic>
#include <thread>

#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"
#include "tests/support/stress_helpers.h"

using LocateStressTest = EffectTest;

TEST_F(LocateStressTest, LocateAndQuilChangesWhileAudioRuns) {
  set(kLinPhase, 0.0f);
  set(bandIndex(BandField::kType, 0, 3), paramLongToCont(kPeaking, kBandTypeSteps));
  std::atomic<bool> stop{false};
  std::atomic<bool> nonFinite{false};

  std::thread audio([&] {
    processAlternating(effect(), 600, nonFinite);
    stop = true;
  });
  std::thread editor([&] {
    int k = 0;
    while (!stop) {
      plugin->locateFreq(k % 9 - 1);
      plugin->setHuntingQ(static_cast<float>(k % 10) / 10.0f);
      plugin->setHuntingGain(static_cast<float>(k % 7) / 7.0f);
      plugin->freqChanged(plugin->getLocatedBand() < 0 ? 0 : plugin->getLocatedBand(),
                          static_cast<float>(k % 100) / 100.0f);
      ++k;
    }
    plugin->locateFreq(-1);
  });
  std::thread host_([&] {
    const float rates[] = {44100, 48000, 96000, 32000};
    int k = 0;
    while (!stop) {
      set(kQUIL, paramLongToCont(k % 2, 2));
      set(kChannel, paramLongToCont(k % 3, 3));
      if (k % 3 == 0) dispatch(effSetSampleRate, 0, 0, nullptr, rates[(k / 3) % 4]);
      ++k;
    }
  });
  audio.join();
  editor.join();
  host_.join();
  EXPECT_FALSE(nonFinite.load());
}
