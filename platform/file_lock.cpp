#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The descriptor of lockPath opened with openFlags and locked with
// operation, or -1 with the reason in error.
int lockedFile(const std::string& lockPath, int openFlags, int operation, int& error) {
  const int fd = ::open(lockPath.c_str(), openFlags | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  fd_ = lockedFile(lockPath, O_RDWR | O_CREAT, LOCK_EX, error_);
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

SharedFileLock::SharedFileLock(const std::string& lockPath) {
  int error = 0;
  fd_ = lockedFile(lockPath, O_RDONLY, LOCK_SH, error);
}

SharedFileLock::~SharedFileLock() {
  if (fd_ >= 0) ::close(fd_);
}
