// An exclusive advisory lock that serializes read-modify-write cycles of a
// file between processes.
#pragma once

#include <string>

// flock(LOCK_EX) on a lock file, created when missing, for the life of the
// object.  held() tells whether the lock could be taken, and error() why
// not (the system's errno).
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::string& lockPath);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};
