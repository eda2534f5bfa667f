// Parameters, rate, block size and band edits changed from other threads
// while audio runs.  Run under ThreadSanitizer in CI; here it checks that
// the audio never turns non-finite and nothing hangs.
#include <atomic>
#include <random>
#include <thread>

#include "effect_fixture.h"
#include "param_steps.h"
#include "stress_helpers.h"

using StressTest = EffectTest;

TEST_F(StressTest, ConcurrentChangesWhileAudioRuns) {
  std::atomic<bool> stop{false};
  std::atomic<bool> nonFinite{false};

  std::thread audio([&] {
    processAlternating(effect(), 400, nonFinite);
    stop = true;
  });
  std::thread parameters([&] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(0.0f, 1.0f);
    std::uniform_int_distribution<int> index(0, 84);
    while (!stop) {
      int i = index(rng);
      if (i == kLinPhase || i == kQUIL || i == kResolution) continue;  // transforms come later
      set(i, v(rng));
    }
  });
  std::thread host_([&] {
    const float rates[] = {44100, 48000, 96000, 192000, 32000};
    int k = 0;
    while (!stop) {
      dispatch(effSetSampleRate, 0, 0, nullptr, rates[k++ % 5]);
      dispatch(effSetBlockSize, 0, 64 << (k % 4));
      dispatch(effMainsChanged, 0, k % 2);
    }
  });
  std::thread editor([&] {
    int k = 0;
    while (!stop) {
      plugin->freqChanged(k % 8, static_cast<float>(k % 100) / 100.0f);
      plugin->gainChanged((k + 3) % 8, 0.8f);
      plugin->qChanged((k + 5) % 8, 0.3f);
      if (k % 50 == 0) plugin->setLink();
      float a, b;
      plugin->getMeters(&a, &b);
      ++k;
    }
  });
  audio.join();
  parameters.join();
  host_.join();
  editor.join();
  EXPECT_FALSE(nonFinite.load());
}
