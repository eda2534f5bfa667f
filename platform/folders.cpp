#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string parentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool makeDirectories(const std::string& directory) {
  if (directory.empty()) return false;
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = parentFolder(directory);
  if (parent != directory && !makeDirectories(parent)) return false;
  if (::mkdir(directory.c_str(), S_IRWXU) == 0 || errno == EEXIST) {
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return false;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
