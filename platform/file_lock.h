// Advisory locks that serialize read-modify-write cycles of a file between
// processes, and keep readers from seeing a write in progress.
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

// flock(LOCK_SH) on a lock file that is there already (a reader makes no
// files), for the life of the object: it waits while a writer holds the
// exclusive lock.  Not held where there is no lock file or it cannot be
// opened; a reader then reads without it.
class SharedFileLock {
 public:
  explicit SharedFileLock(const std::string& lockPath);
  ~SharedFileLock();
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
