// Recursive locks with timed waits.  A lock call tells its caller whether it
// holds the lock; a caller that was refused must not unlock.  Every call on
// a null handle does nothing (and a lock on it answers false).
#pragma once

#include <cstdint>

struct XPlatMutex;
using XPlatMutexHandle = XPlatMutex*;

XPlatMutexHandle XPlatCreateMutex();
// timeoutMs 0 waits without limit.  Answers true when the lock is held.
[[nodiscard]] bool XPlatLockMutex(XPlatMutexHandle mutex, uint32_t timeoutMs);
// Never waits.  Answers true when the lock is held.
[[nodiscard]] bool XPlatTryLockMutex(XPlatMutexHandle mutex);
void XPlatUnlockMutex(XPlatMutexHandle mutex);
void XPlatDeleteMutex(XPlatMutexHandle mutex);

// Holds a lock for a scope when it could be taken; held() tells.
class XPlatMutexLock {
 public:
  XPlatMutexLock(XPlatMutexHandle mutex, uint32_t timeoutMs)
      : mutex_(mutex), held_(XPlatLockMutex(mutex, timeoutMs)) {}
  ~XPlatMutexLock() {
    if (held_) XPlatUnlockMutex(mutex_);
  }
  XPlatMutexLock(const XPlatMutexLock&) = delete;
  XPlatMutexLock& operator=(const XPlatMutexLock&) = delete;
  bool held() const { return held_; }
  explicit operator bool() const { return held_; }

 private:
  XPlatMutexHandle mutex_;
  bool held_;
};
