/*
 * Makes missing folders from the top down by recursing on each parent.
 */
#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path_names.h"

bool makeDirectories(const std::string& directory) {
  if (directory.empty()) return false;
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = parentFolder(directory);
  // At the top the parent's text no longer changes, which ends the recursion.
  if (parent != directory && !makeDirectories(parent)) return false;
  // EEXIST: another process made it meanwhile; the stat still checks that it is a folder and not a
  // file.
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
