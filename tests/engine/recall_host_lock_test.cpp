// A host whose edit and display callbacks take its render lock, as hosts
// that guard their session with one lock do, while a second thread of its
// own holds that lock and waits for the effect: an offline render (each
// block waits for the designs asked for before it) or a suspend and resume.
// A third thread restores bank chunks meanwhile.  The effect must call the
// host with nothing of its own held back, or both threads wait for good.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/parameter_index.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kRestores = 60;

// Runs scenario on a thread of its own; a scenario that has not finished
// within the limit hangs, and the test process ends with a message rather
// than hang CI (the threads it left cannot be joined).
void finishesOrAbort(const char* what, const std::function<void()>& scenario) {
  auto done = std::async(std::launch::async, scenario);
  if (done.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: still waiting after 120 s, host and effect wait for each other\n",
                 what);
    std::fflush(stderr);
    std::abort();
  }
  done.get();
}

enum class Waiter { kOfflineRender, kSuspendResume };

struct Case {
  EditionFile edition;
  Waiter waiter;
};

class RecallHostLockStress : public ::testing::TestWithParam<Case> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(RecallHostLockStress, ChunkRestoresFinishWhileTheHostWaitsUnderItsRenderLock) {
  const Case c = GetParam();
  HostOptions options;
  if (c.waiter == Waiter::kOfflineRender) options.processLevel = kVstProcessLevelOffline;
  options.blockSize = 64;
  auto host = loadEdition(c.edition, 2, options);
  ASSERT_TRUE(host);
  host->startProcessing(44100.0f, 64);
  // Two banks whose current programs differ in every band.
  const std::vector<uint8_t> first = host->getChunk();
  for (int32_t i = kFltFreq; i < kFltFreq + 16; ++i) host->setParameter(i, 0.3f);
  for (int32_t i = kFltGain; i < kFltGain + 16; ++i) host->setParameter(i, 0.7f);
  const std::vector<uint8_t> second = host->getChunk();
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first, second);

  std::mutex renderLock;
  host->setEventHook([&renderLock](const HostEvent& event) {
    if (event.kind == HostEventKind::kBeginEdit || event.kind == HostEventKind::kEndEdit ||
        event.kind == HostEventKind::kUpdateDisplay) {
      const std::lock_guard<std::mutex> guard(renderLock);
    }
  });

  std::atomic<int> taken{0};
  finishesOrAbort("chunk restores beside a host holding its render lock", [&] {
    std::atomic<bool> restoring{true};
    std::thread waiter([&] {
      while (restoring.load()) {
        const std::lock_guard<std::mutex> guard(renderLock);
        if (c.waiter == Waiter::kOfflineRender) {
          host->process(64);
        } else {
          host->suspend();
          host->resume();
        }
      }
    });
    for (int i = 0; i < kRestores; ++i)
      if (host->setChunk(i % 2 ? first : second) == 0) ++taken;
    restoring.store(false);
    waiter.join();
  });
  EXPECT_EQ(taken.load(), kRestores);
  host->setEventHook(nullptr);
  host->stopProcessing();
}

INSTANTIATE_TEST_SUITE_P(
    Editions, RecallHostLockStress,
    ::testing::Values(Case{kArdenFile, Waiter::kOfflineRender},
                      Case{kArdenFile, Waiter::kSuspendResume},
                      Case{kBriskFile, Waiter::kOfflineRender},
                      Case{kBriskFile, Waiter::kSuspendResume},
                      Case{kCoveFile, Waiter::kOfflineRender},
                      Case{kCoveFile, Waiter::kSuspendResume}),
    [](const ::testing::TestParamInfo<Case>& param) {
      const std::string file = param.param.edition.file;
      return file.substr(0, file.find('.')) +
             (param.param.waiter == Waiter::kOfflineRender ? "OfflineRender" : "SuspendResume");
    });
