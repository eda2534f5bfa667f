/*
 * Opens the lock file, then blocks in flock until the lock is granted; on any failure the object
 * keeps errno and holds no descriptor.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FileLock::FileLock(const std::string& lockPath, Kind kind) {
  const bool exclusive = kind == Kind::kExclusive;
  // A shared lock opens read-only and without O_CREAT, so a missing lock file fails here rather
  // than being made.
  const int fd = ::open(lockPath.c_str(), (exclusive ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  int result;
  // A signal can interrupt the wait for the lock, so the call is retried.
  do {
    result = ::flock(fd, exclusive ? LOCK_EX : LOCK_SH);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    error_ = errno;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}
