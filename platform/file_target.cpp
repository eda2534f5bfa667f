#include "platform/file_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/folders.h"

namespace {

// As the system follows links before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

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
  // A file we may not write is not replaced either (as cp and > refuse).
  if (::access(target.c_str(), W_OK) != 0) {
    reason = std::strerror(errno);
    return Replaceable::kReadOnly;
  }
  if ((info.st_mode & S_IWUSR) == 0) {
    reason = "the file is read-only";
    return Replaceable::kReadOnly;
  }
  return Replaceable::kYes;
}
