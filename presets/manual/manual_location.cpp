/*
 * Picks the manual file: a readable regular file below the home folder wins, then the system copy.
 * A place with an empty path is skipped.
 */
#include "presets/manual/manual_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool isReadableFile(const std::string& path) {
  struct stat info;
  // stat follows links, so a link to a readable file passes and a folder at the path does not.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

ManualPlaces usersManualPlaces() {
  const char* home = std::getenv("HOME");
  return {home ? home : ""};
}

std::optional<std::string> installedManual(const ManualPlaces& places) {
  // A user's own copy comes first: it may be newer than the system's.
  if (!places.home.empty()) {
    std::string path = places.home + "/" + kManualHomePath;
    if (isReadableFile(path)) return path;
  }
  if (!places.systemCopy.empty() && isReadableFile(places.systemCopy)) return places.systemCopy;
  return std::nullopt;
}
