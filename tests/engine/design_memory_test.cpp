// Memory running out on the design thread: the pass ends there, the designs
// handed over before keep running, whoever waits for the designs is let go,
// and the next request tries again.  This binary replaces the global
// allocation functions so that, while armed, every allocation on a thread
// other than the test's fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/engine/member_fixture.h"

namespace {

std::atomic<bool> armed{false};
std::atomic<int> refused{0};
// The test's own thread allocates whatever happens.
thread_local bool mayAllocate = false;

void* allocate(std::size_t size, std::size_t alignment) {
  if (armed.load() && !mayAllocate) {
    refused.fetch_add(1);
    throw std::bad_alloc();
  }
  if (size == 0) size = 1;
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t))
    p = std::malloc(size);
  else if (posix_memalign(&p, alignment, size) != 0)
    p = nullptr;
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return allocate(size, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateOrNull(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateOrNull(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class DesignMemoryTest : public MemberTest {
 protected:
  void SetUp() override {
    mayAllocate = true;
    MemberTest::SetUp();
    use({44100, true, false, 0, 512});  // Plain, N = 4096, B = 1024
    for (int set = 0; set < 2; ++set) setBand(set, 2, kPeaking, 1000.0, 0.5f, 0.8f);
    plugin->waitForDesigns();
  }
  void TearDown() override {
    armed = false;
    MemberTest::TearDown();
  }
  // The response to an impulse, in whole FIR blocks of the starting design.
  Stereo<double> response(size_t blocks = 16) {
    return runEffect(effect(), impulse<double>(blocks * 512), 512);
  }
  // Runs `change` while the design thread can allocate nothing: the impulse
  // response stays what it was; then the next request (a suspend) brings
  // the change.  Answers the response after it.
  template <typename Change>
  Stereo<double> changeWhileMemoryRunsOut(Change&& change) {
    const Stereo<double> before = response();
    EXPECT_EQ(peakIndex(before.left), 2559u);
    armed = true;
    change();
    plugin->waitForDesigns();  // returns: the failed pass lets go of it
    EXPECT_GT(refused.exchange(0), 0);
    const Stereo<double> during = response();
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(during.left[i], before.left[i], 1e-12) << i;
      EXPECT_NEAR(during.right[i], before.right[i], 1e-12) << i;
      if (HasFailure()) break;
    }
    armed = false;
    suspend();
    peak_ = before.left[2559];
    return response(24);
  }
  double peak_ = 0.0;
};

}  // namespace

// HIGH needs room for a kernel of N = 16384 and a workspace for it.
TEST_F(DesignMemoryTest, AWindowSizeChangeComesWithTheNextRequest) {
  const Stereo<double> after = changeWhileMemoryRunsOut([&] { set(kResolution, paramLongToCont(2, 3)); });
  EXPECT_EQ(windowSize(), 16384);
  EXPECT_EQ(peakIndex(after.left), 8192u + 512u - 1u);
  EXPECT_NEAR(after.left[8703], peak_, 0.01);
}

// Blocks of 300 cut the same kernel into more partitions (of 300 taps, in
// transforms of 1024 points) than blocks of 512 did.
TEST_F(DesignMemoryTest, ABlockLengthChangeComesWithTheNextRequest) {
  const Stereo<double> after = changeWhileMemoryRunsOut([&] { dispatch(effSetBlockSize, 0, 300); });
  EXPECT_EQ(firBlockLength(), 600);
  EXPECT_EQ(peakIndex(after.left), 2048u + 300u - 1u);
  EXPECT_NEAR(after.left[2347], peak_, 1e-9);
}
