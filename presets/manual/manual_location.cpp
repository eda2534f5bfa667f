#include "presets/manual/manual_location.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isReadableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::optional<std::string> installedManual(const char* home, const char* systemPath) {
  // A user's own copy comes first: it may be newer than the system's.
  if (home && *home) {
    std::string path = std::string(home) + "/" + kManualHomePath;
    if (isReadableFile(path)) return path;
  }
  if (systemPath && isReadableFile(systemPath)) return std::string(systemPath);
  return std::nullopt;
}
