#include "platform/file_target.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/path_names.h"

namespace {

// As the system follows links before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

bool hasCapability(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

// The file system's flags that forbid a rename over the file and a write
// into it alike; empty when there are none (or the system cannot tell).
const char* unchangeableFlag(const std::string& target) {
  struct statx info {};
  if (::statx(AT_FDCWD, target.c_str(), 0, STATX_BASIC_STATS, &info) != 0) return "";
  const auto flagged = [&info](uint64_t flag) {
    return (info.stx_attributes_mask & flag) != 0 && (info.stx_attributes & flag) != 0;
  };
  if (flagged(STATX_ATTR_IMMUTABLE)) return "the file is immutable";
  if (flagged(STATX_ATTR_APPEND)) return "the file is append-only";
  return "";
}

}  // namespace

std::string writeTarget(const std::string& path) {
  std::string target = path;
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::vector<char> link(PATH_MAX);
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) break;
    const std::string to(link.data(), static_cast<size_t>(length));
    target = to[0] == '/' ? to : parentFolder(target) + "/" + to;
  }
  return target;
}

Replaceable mayReplace(const std::string& target, std::string& reason) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return Replaceable::kYes;
    reason = std::strerror(errno);
    return Replaceable::kNo;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    return Replaceable::kNo;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return Replaceable::kNo;
  }
  // Before the access check, which answers an immutable file with no more
  // than "Operation not permitted".
  if (const char* flag = unchangeableFlag(target); *flag != '\0') {
    reason = flag;
    return Replaceable::kReadOnly;
  }
  // A file we may not write is not replaced either (as cp and > refuse).
  if (::access(target.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return Replaceable::kReadOnly;
  }
  if ((info.st_mode & S_IWUSR) == 0) {
    reason = "the file is read-only";
    return Replaceable::kReadOnly;
  }
  // Writing into it in place would hand what we write to whoever made the
  // file there, the trap the system's own rule on such folders guards
  // against: refused, as the rename would be.
  if (stickyFolderRefusesRename(target, info)) {
    reason = "another user's file in a shared folder (sticky bit): only its owner may replace it";
    return Replaceable::kNo;
  }
  return Replaceable::kYes;
}

int openTarget(const std::string& target, bool& readable) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  readable = true;
  const int fd = ::open(target.c_str(), O_RDWR | kFlags);
  if (fd >= 0 || errno != EACCES) return fd;
  readable = false;
  return ::open(target.c_str(), O_WRONLY | kFlags);
}

bool stickyFolderRefusesRename(const std::string& target, const struct stat& info) {
  struct stat folder {};
  if (::stat(parentFolder(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
    return false;
  const uid_t us = ::geteuid();
  return info.st_uid != us && folder.st_uid != us && !hasCapability(CAP_FOWNER);
}
