/*
 * Creates the two mutexes and takes a wanted set of them in index order, engine before
 * coefficient, releasing them in reverse.
 */
#include "engine/engine_locks.h"

EngineLocks::EngineLocks() {
  for (XPlatMutexHandle& h : handles_) h = XPlatCreateMutex();
}

EngineLocks::~EngineLocks() {
  for (XPlatMutexHandle h : handles_) XPlatDeleteMutex(h);
}

HeldLocks::HeldLocks(const EngineLocks& locks, EngineLockSet wanted, uint32_t waitMs)
    : locks_(locks), wanted_(wanted) {
  for (int i = 0; i < EngineLocks::kCount; ++i) {
    const unsigned bit = 1u << i;
    if (!(wanted_ & bit)) continue;
    if (!XPlatLockMutex(locks_.handles_[i], waitMs)) {
      // A lock whose wait runs out drops those already taken, so taken_ is 0 and the guard tests
      // false.
      release();
      return;
    }
    taken_ |= bit;
  }
}

void HeldLocks::release() {
  for (int i = EngineLocks::kCount - 1; i >= 0; --i)
    if (taken_ & (1u << i)) XPlatUnlockMutex(locks_.handles_[i]);
  taken_ = 0;
}
