#include "platform/xplat_mutex.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

// A timed wait polls try_lock with a growing pause: the locks guard
// configuration work that never runs on the audio thread, and polling keeps
// the lock a plain recursive mutex that every tool understands.
struct XPlatMutex {
  std::recursive_mutex lock;
};

XPlatMutexHandle XPlatCreateMutex() { return new XPlatMutex; }

bool XPlatLockMutex(XPlatMutexHandle mutex, uint32_t timeoutMs) {
  if (!mutex) return false;
  if (timeoutMs == 0) {
    mutex->lock.lock();
    return true;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::chrono::microseconds pause(20);
  while (!mutex->lock.try_lock()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(1000));
  }
  return true;
}

bool XPlatTryLockMutex(XPlatMutexHandle mutex) { return mutex && mutex->lock.try_lock(); }

void XPlatUnlockMutex(XPlatMutexHandle mutex) {
  if (mutex) mutex->lock.unlock();
}

void XPlatDeleteMutex(XPlatMutexHandle mutex) { delete mutex; }
