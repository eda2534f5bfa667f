// Parameters, rate, block size and band edits changed from other threads
// while audio runs.  Run under ThreadSanitizer in CI; here it checks that
// the audio never turns non-finite and nothing hangs.
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"
#include "tests/support/stress_helpers.h"

using StressTest = EffectTest;

TEST_F(StressTest, ConcurrentChangesWhileAudioRuns) {
  EXPECT_TRUE(staysFiniteUnderConcurrentChanges(plugin, {44100, 48000, 96000, 192000, 32000}));
}

// Linear phase under changes from two threads: band edits that rebuild the
// kernel, and window size and block length changes.  The audio never turns
// non-finite, and it is silent only while the FIR refills after a change of
// its sizes (at most its own delay, plus the call in which the change lands).
// The audio thread calls at the pace of a host playing in real time, so the
// design thread gets the time a host gives it, whatever the machine's load.
TEST_F(StressTest, LinearPhaseKernelAndSizeChangesWhileAudioRuns) {
  constexpr int kCalls = 600;
  constexpr size_t kBlock = 256;
  plugin->setLatencySettings(0);
  dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
  dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(kBlock));
  set(kLinPhase, paramLongToCont(1, 2));
  set(kChannel, paramLongToCont(1, 3));
  for (int set_ = 0; set_ < 2; ++set_)
    for (int b : {1, 6}) set(bandIndex(BandField::kType, set_, b), paramLongToCont(kPeaking, 14));
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> nonFinite{false};
  int longestSilence = 0;
  const auto in = sine<double>(kBlock, 997, 44100);

  std::thread audio([&] {
    int silence = 0;
    const auto period = std::chrono::microseconds(kBlock * 1000000 / 44100);
    auto deadline = std::chrono::steady_clock::now();
    for (int call = 0; call < kCalls; ++call) {
      deadline += period;
      std::this_thread::sleep_until(deadline);
      const auto out = runEffect(effect(), in, kBlock);
      for (size_t i = 0; i < kBlock; ++i)
        if (!std::isfinite(out.left[i]) || !std::isfinite(out.right[i])) nonFinite = true;
      silence = rms(out.left, 0) < 1e-3 ? silence + 1 : 0;
      if (call > 20) longestSilence = std::max(longestSilence, silence);
      calls = call + 1;
    }
    stop = true;
  });
  std::thread bands([&] {
    int k = 0;
    while (!stop) {
      set(bandIndex(BandField::kGain, k % 2, k % 4 < 2 ? 1 : 6), (k % 7) / 6.0f);
      plugin->freqChanged(6, 0.7f + 0.01f * static_cast<float>(k % 10));
      ++k;
    }
  });
  std::thread sizes([&] {
    int k = 0;
    while (!stop) {
      // Let the previous change land and the FIR refill before the next.
      const int until = calls + 40;
      while (!stop && calls < until) std::this_thread::yield();
      if (k % 2)
        set(kResolution, paramLongToCont(k % 4 == 1 ? 1 : 0, 3));
      else
        dispatch(effSetBlockSize, 0, k % 4 == 0 ? 512 : 256);
      ++k;
    }
  });
  audio.join();
  bands.join();
  sizes.join();
  EXPECT_FALSE(nonFinite.load());
  // Own delay at most N/2 + B/2 − 1 = 4096 + 512 − 1 samples: 18 calls of 256.
  EXPECT_LE(longestSilence, 19);
}
