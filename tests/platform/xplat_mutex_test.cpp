/*
 * Checks the C-style mutex calls and their XPlatMutexLock guard: null handles are accepted and
 * refuse locking, the holding thread may lock again and must unlock as often, and a timed wait
 * gives up while another thread holds the lock, then succeeds once it is released.
 */
#include "platform/xplat_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(XPlatMutex, NullHandleIsHarmless) {
  EXPECT_FALSE(XPlatLockMutex(nullptr, 0));
  EXPECT_FALSE(XPlatTryLockMutex(nullptr));
  XPlatUnlockMutex(nullptr);
  XPlatDeleteMutex(nullptr);
}

TEST(XPlatMutex, RecursiveOnTheHoldingThread) {
  XPlatMutexHandle m = XPlatCreateMutex();
  ASSERT_TRUE(XPlatLockMutex(m, 0));
  EXPECT_TRUE(XPlatLockMutex(m, 5000));
  EXPECT_TRUE(XPlatTryLockMutex(m));
  XPlatUnlockMutex(m);
  XPlatUnlockMutex(m);
  XPlatUnlockMutex(m);
  XPlatDeleteMutex(m);
}

TEST(XPlatMutex, TimedWaitReportsThatItRanOut) {
  XPlatMutexHandle m = XPlatCreateMutex();
  ASSERT_TRUE(XPlatLockMutex(m, 0));
  std::atomic<int> result{-1};
  std::thread other([&] {
    XPlatMutexLock lock(m, 20);
    result = lock.held() ? 1 : 0;
    // The guard releases nothing it does not hold.
  });
  other.join();
  EXPECT_EQ(result.load(), 0);
  XPlatUnlockMutex(m);

  std::thread again([&] {
    XPlatMutexLock lock(m, 20);
    result = lock.held() ? 1 : 0;
  });
  again.join();
  EXPECT_EQ(result.load(), 1);
  XPlatDeleteMutex(m);
}
