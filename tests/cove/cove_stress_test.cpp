// VeloraCove's designs and path changes from other threads while audio
// runs.  Run under ThreadSanitizer in CI; here it checks that the audio
// never turns non-finite and nothing hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "tests/cove/cove_fixture.h"

namespace {

using CoveStressTest = CoveTest;

TEST_F(CoveStressTest, DesignsAndPathChangesWhileAudioRuns) {
  std::atomic<bool> stop{false};
  std::atomic<bool> nonFinite{false};
  std::thread audio([&] {
    const auto in32 = noise<float>(255, 3);
    const auto in64 = noise<double>(256, 4);
    for (int block = 0; block < 400; ++block) {
      if (block % 2) {
        for (float v : runEffect(effect(), in32, in32.size()).left) nonFinite = nonFinite || !std::isfinite(v);
      } else {
        for (double v : runEffect(effect(), in64, in64.size()).right) nonFinite = nonFinite || !std::isfinite(v);
      }
    }
    stop = true;
  });
  std::thread parameters([&] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(0.0f, 1.0f);
    std::uniform_int_distribution<int> index(0, 84);
    while (!stop) {
      set(index(rng), v(rng));
      set(kQUIL, v(rng));
      set(kPower, v(rng) < 0.2f ? 0.0f : 1.0f);
    }
  });
  std::thread host_([&] {
    const float rates[] = {44100, 49999, 50000, 22050, 96000};
    int k = 0;
    while (!stop) {
      setRate(rates[k++ % 5]);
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
      ++k;
    }
  });
  audio.join();
  parameters.join();
  host_.join();
  editor.join();
  EXPECT_FALSE(nonFinite.load());
}

}  // namespace
