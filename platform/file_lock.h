// Advisory locks on a lock file that serialize read-modify-write cycles of
// a file between processes, and keep readers from seeing a write in
// progress.
#pragma once

#include <string>

// flock on a lock file for the life of the object.  A writer's exclusive
// lock creates the lock file when missing; a reader's shared lock waits
// while a writer holds the exclusive one, but makes no file: where there
// is no lock file the reader reads without it.  held() tells whether the
// lock could be taken, and error() why not (the system's errno).
class FileLock {
 public:
  enum class Kind { kExclusive, kShared };
  FileLock(const std::string& lockPath, Kind kind);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};
