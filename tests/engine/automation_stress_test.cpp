// Automation played on the processing thread never waits for another
// thread's work: with the design thread held inside a pass and the editor
// busy with band edits, links, locating, zoom and program changes, every
// member keeps processing blocks with eight band writes before each.  Run
// under ThreadSanitizer in CI.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/engine/held_design_fixture.h"

using AutomationStress = HeldDesignTest;

TEST_F(AutomationStress, ProcessingThreadNeverWaitsForTheDesignThread) {
  constexpr int kBlocks = 60;
  constexpr size_t kBlock = 512;
  const auto in32 = noise<float>(kBlock, 11);
  const auto in64 = noise<double>(kBlock, 12);
  for (const MemberSettings& m : kEveryMember) {
    SCOPED_TRACE(describe(m));
    use(m);
    for (int b = 0; b < kNumBands; ++b) setBand(0, b, kPeaking, 100.0 * (b + 1), 0.5f, 0.7f);
    holdDesigns();

    std::atomic<bool> nonFinite{false};
    std::promise<void> processed;
    std::thread audio([&] {
      for (int block = 0; block < kBlocks; ++block) {
        for (int b = 0; b < kNumBands; ++b)
          automate(bandIndex(BandField::kFreq, b % 2, b),
                   0.2f + 0.6f * static_cast<float>((block * kNumBands + b) % 97) / 97.0f);
        if (block % 2) {
          for (float v : runEffect(effect(), in32, kBlock).left) nonFinite = nonFinite || !std::isfinite(v);
        } else {
          for (double v : runEffect(effect(), in64, kBlock).right) nonFinite = nonFinite || !std::isfinite(v);
        }
      }
      processed.set_value();
    });
    std::atomic<bool> stop{false};
    std::thread editor([&] {
      for (int k = 0; !stop; ++k) {
        plugin->freqChanged(k % kNumBands, static_cast<float>(k % 100) / 100.0f);
        plugin->gainChanged((k + 3) % kNumBands, 0.6f);
        if (k % 16 == 0) plugin->setLink();
        plugin->locateFreq(k % 5 == 0 ? k % kNumBands : -1);
        plugin->setHuntingQ(static_cast<float>(k % 10) / 10.0f);
        plugin->calcAutoZoom();
        if (k % 40 == 0) plugin->setPresetNo(k % 3);
        float a, b;
        plugin->getMeters(&a, &b);
      }
    });
    // Everything the processing thread did ran while the design thread
    // stayed in its pass.
    const bool done =
        processed.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    stop = true;
    hold->release();
    audio.join();
    editor.join();
    plugin->locateFreq(-1);
    EXPECT_TRUE(done) << "the processing thread waited for the design thread";
    EXPECT_FALSE(nonFinite.load());
  }
}
