// The engine's recursive locks and the one order they are taken in: engine,
// then coefficient.  The engine lock guards construction, destruction and
// the host's rate and block size calls; the coefficient lock the locate
// filter's designs.  Neither is ever held for long work, and the audio
// thread takes neither.  Every wait is kLockWaitMs; work whose wait runs out
// is skipped by its caller.
#pragma once

#include <cstdint>

#include "platform/xplat_mutex.h"

inline constexpr uint32_t kLockWaitMs = 5000;

// Which of the locks to take, as a set.
enum EngineLockSet : unsigned {
  kEngineLock = 1,
  kCoefficientLock = 2,
};
constexpr EngineLockSet operator|(EngineLockSet a, EngineLockSet b) {
  return static_cast<EngineLockSet>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class EngineLocks;

// Holds a set of the locks for a scope, all of them or none: a lock that
// cannot be had within the wait releases those taken before it.  Test it
// before doing the guarded work.
class [[nodiscard]] HeldLocks {
 public:
  HeldLocks(const HeldLocks&) = delete;
  HeldLocks& operator=(const HeldLocks&) = delete;
  ~HeldLocks() { release(); }
  explicit operator bool() const { return taken_ == wanted_; }

 private:
  friend class EngineLocks;
  HeldLocks(const EngineLocks& locks, EngineLockSet wanted, uint32_t waitMs);
  void release();

  const EngineLocks& locks_;
  unsigned wanted_;
  unsigned taken_ = 0;
};

class EngineLocks {
 public:
  EngineLocks();
  ~EngineLocks();
  EngineLocks(const EngineLocks&) = delete;
  EngineLocks& operator=(const EngineLocks&) = delete;

  // Takes the locks of the set in the engine → coefficient order, each
  // waiting up to kLockWaitMs.
  HeldLocks take(EngineLockSet which) const { return HeldLocks(*this, which, kLockWaitMs); }
  // The same without a time limit (construction and destruction).
  HeldLocks takeWithoutLimit(EngineLockSet which) const { return HeldLocks(*this, which, 0); }

 private:
  friend class HeldLocks;
  static constexpr int kCount = 2;
  XPlatMutexHandle handles_[kCount];  // in the order they are taken
};
