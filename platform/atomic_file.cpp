/*
 * File helpers for saving state on POSIX. They read whole files under a size cap, replace a file
 * through a temporary that is written, synced and renamed over it, remove temporaries left by an
 * interrupted locked save, create directories recursively, and hold an exclusive flock for an
 * object's lifetime. The two replace functions differ only in the temporary's name. One trims the
 * target name to fit the folder's name limit. The other appends ".tmp." so that
 * removeStaleTemporaries can find its leftovers.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/utf8_text.h"

namespace {

// The six X's that mkostemp replaces; with the dot the suffix is 7 characters long.
constexpr const char kTemporarySuffix[] = ".XXXXXX";
constexpr size_t kTemporarySuffixLength = sizeof kTemporarySuffix - 1;

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here loses nothing already
// visible, so it is not reported.
void syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// mkostemp's six letters after the name's fixed part.
constexpr const char* kLockedTemporaryInfix = ".tmp.";
constexpr size_t kTemporaryLetters = 6;

// For the prefix "s.json.tmp." a name matches only when exactly six ASCII letters or digits follow
// it, such as mkostemp puts there; other files that share the prefix are left alone.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryLetters || name.substr(0, prefix.size()) != prefix)
    return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Writes contents into a new file made from the mkostemp pattern beside
// path, flushes it to the disk and renames it over path; on failure the
// temporary file goes and path is untouched.
bool replaceThroughTemporary(const std::string& path, std::string pattern,
                             const std::string& contents, unsigned permissions) {
  // The file comes from the pattern beside path, so the rename below stays within one folder.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, static_cast<mode_t>(permissions & 07777)) == 0 &&
            writeAll(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
  // close's result counts as well, since a deferred write error may show only there.
  ok = (::close(fd) == 0) && ok;
  // The rename happens only after the data is synced, so readers of path see either the old file
  // or the whole new one.
  if (ok) ok = ::rename(pattern.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(pattern.c_str());
    return false;
  }
  syncDirectory(parentOf(path));
  return true;
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // An interrupted write is retried with the same data.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing would never end the loop.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string temporaryPatternFor(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string_view name =
      std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1);
  // Falls back to NAME_MAX when the folder reports no limit.
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t longest = static_cast<size_t>(limit > 0 ? limit : NAME_MAX);
  const size_t room = longest > kTemporarySuffixLength ? longest - kTemporarySuffixLength : 0;
  // With a limit of 255, room is 248, so a 250-byte name is cut by utf8CutLength to fit within 248
  // bytes before the suffix goes on.
  const size_t kept = name.size() <= room ? name.size() : utf8CutLength(name, room);
  return target.substr(0, target.size() - name.size() + kept) + kTemporarySuffix;
}

FileReadStatus readWholeFile(const std::string& path, size_t maxBytes, std::string& contents) {
  contents.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kUnreadable;
  std::string data;
  char buffer[16384];
  FileReadStatus status = FileReadStatus::kOk;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = FileReadStatus::kUnreadable;
      break;
    }
    if (n == 0) break;
    // Stops as soon as the total would pass maxBytes; on any failure contents stays empty.
    if (data.size() + static_cast<size_t>(n) > maxBytes) {
      status = FileReadStatus::kTooLarge;
      break;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (status == FileReadStatus::kOk) contents = std::move(data);
  return status;
}

bool replaceFileAtomically(const std::string& path, const std::string& contents,
                           unsigned permissions) {
  return replaceThroughTemporary(path, temporaryPatternFor(path), contents, permissions);
}

bool replaceLockedFileAtomically(const std::string& path, const std::string& contents,
                                 unsigned permissions) {
  return replaceThroughTemporary(path, path + kLockedTemporaryInfix + "XXXXXX", contents,
                                 permissions);
}

void removeStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = parentOf(path);
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + kLockedTemporaryInfix;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // unlinkat works relative to the open directory, so the name is removed from the folder that
    // was listed.
    if (isTemporaryName(name, prefix)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

bool makeDirectories(const std::string& directory) {
  if (directory.empty()) return false;
  struct stat info {};
  // An existing path succeeds only if it is a directory.
  if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::string parent = parentOf(directory);
  // parent != directory ends the recursion at "/" or ".".
  if (parent != directory && !makeDirectories(parent)) return false;
  // EEXIST covers a directory made by someone else in the meantime; the stat confirms that what
  // exists is a directory.
  if (::mkdir(directory.c_str(), S_IRWXU) == 0 || errno == EEXIST) {
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return false;
}

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  // The lock file is created if missing, readable and writable by its owner only; on failure the
  // constructor returns with no lock held.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return;
  int result;
  do {
    // Blocks until no other holder has the lock, and is retried when a signal interrupts it.
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}
