// SPAN under concurrent configuration, processing and readout.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "tests/analyzer/span_test_signals.h"

namespace {

// Two configuring threads race the audio thread's run and a reader's getBins. The test passes only
// if every readout lies within -260..20 dB, which a NaN fails because both comparisons are false.
// Once the races end, a complete final configuration must also give the settled order-6 reading.
TEST(SpanStress, ConfigurationRunAndReadoutOverlap) {
  SPAN span;
  std::atomic<bool> stop{false};
  std::atomic<int> badReadouts{0};

  std::thread audio([&] {
    Sine tone(1000.0, 48000.0);
    Noise noise;
    while (!stop.load(std::memory_order_relaxed)) {
      for (int n = 0; n < 256; ++n) span.run(tone.next() + 0.1f * noise.next());
    }
  });
  std::thread reader([&] {
    Bins bins{};
    while (!stop.load(std::memory_order_relaxed)) {
      span.getBins(bins.data());
      for (float db : bins)
        if (!(db >= -260.0f && db <= 20.0f)) badReadouts.fetch_add(1);
    }
  });
  auto configure = [&](unsigned seed) {
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f, 12345.0f};
    for (int i = 0; i < 300; ++i) {
      // r mixes seed and step, so the two threads issue different request sequences. r % 6 picks
      // the request and r >> 8 its value, which can include the unsupported rate 12345.
      const unsigned r = seed * 2654435761u + static_cast<unsigned>(i) * 40503u;
      switch (r % 6) {
        case 0:
          span.setSampleRate(rates[(r >> 8) % 5]);
          break;
        case 1:
          span.setSpeed(static_cast<int>((r >> 8) % 6));
          break;
        case 2:
          span.setMode(static_cast<int>((r >> 8) % 3));
          break;
        case 3:
          span.setWeightening(static_cast<int>((r >> 8) % 3));
          break;
        case 4:
          span.setFilterOrder((r >> 8) % 2 ? 2 : 6);
          break;
        default:
          span.flush();
          break;
      }
      std::this_thread::yield();
    }
  };
  std::thread host(configure, 1u);
  std::thread editor(configure, 2u);
  host.join();
  editor.join();
  // Audio and reader stop only after both configuring threads finish, so every request overlaps
  // running audio and readout.
  stop.store(true);
  audio.join();
  reader.join();
  EXPECT_EQ(badReadouts.load(), 0);

  // Whatever the last requests were, a final configuration takes over whole.
  span.setSampleRate(48000.0f);
  span.setFilterOrder(6);
  span.setSpeed(0);
  span.setMode(0);
  span.setWeightening(0);
  // 24000 samples is 0.5 s at 48 kHz, long enough to settle band 13, the 1 kHz band.
  Sine(1000.0, 48000.0).feed(span, 24000);
  const Bins bins = readBins(span);
  EXPECT_NEAR(bins[13], 0.0f, 0.2);
  // 15 dB is the neighbouring-band rejection expected at order 6.
  EXPECT_LE(bins[12], -15.0f);
}

}  // namespace
