#include "xplat_mutex.h"

#include <chrono>
#include <mutex>

struct XPlatMutex {
  std::recursive_timed_mutex lock;
};

XPlatMutexHandle XPlatCreateMutex() { return new XPlatMutex; }

bool XPlatLockMutex(XPlatMutexHandle mutex, uint32_t timeoutMs) {
  if (!mutex) return false;
  if (timeoutMs == 0) {
    mutex->lock.lock();
    return true;
  }
  return mutex->lock.try_lock_for(std::chrono::milliseconds(timeoutMs));
}

bool XPlatTryLockMutex(XPlatMutexHandle mutex) { return mutex && mutex->lock.try_lock(); }

void XPlatUnlockMutex(XPlatMutexHandle mutex) {
  if (mutex) mutex->lock.unlock();
}

void XPlatDeleteMutex(XPlatMutexHandle mutex) { delete mutex; }
