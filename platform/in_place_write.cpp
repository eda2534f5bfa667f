#include "platform/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/write_all.h"

namespace {

constexpr size_t kCopyBytes = 1 << 16;

bool failed(const char* what, std::string& reason) {
  reason = std::string(std::strerror(errno)) + what;
  return false;
}

}  // namespace

bool reserveRoom(int fd, off_t size, std::string& reason) {
  // KEEP_SIZE: past the old end the room is taken, but readers still see
  // the old file until the new content is written.
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
  if (errno == EOPNOTSUPP || errno == ENOSYS) return true;
  return failed("", reason);
}

bool writeInPlace(int target, int source, std::string& reason) {
  if (::lseek(source, 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0)
    return failed("", reason);
  // Once a byte went in, the file holds part of the new content.
  constexpr const char kMixed[] = "; the file may now hold part of the new content";
  std::vector<char> buffer(kCopyBytes);
  off_t written = 0;
  for (;;) {
    const ssize_t n = ::read(source, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(written > 0 ? kMixed : "", reason);
    if (n == 0) break;
    if (!writeAll(target, buffer.data(), static_cast<size_t>(n))) return failed(kMixed, reason);
    written += n;
  }
  if (::ftruncate(target, written) != 0 || ::fsync(target) != 0) return failed(kMixed, reason);
  return true;
}
