#include "platform/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/file_attributes.h"
#include "platform/file_target.h"
#include "platform/folders.h"
#include "platform/in_place_write.h"
#include "platform/path_names.h"
#include "platform/utf8_text.h"
#include "platform/write_all.h"

namespace {

constexpr size_t kTemporaryLetters = 6;
// A locked writer's temporary file is hidden and marked as ours: a name
// such as "<target>.tmp.old" is one a user may give a copy, and the
// writers' sweep must never take it for one of theirs.
constexpr const char kLockedPrefix[] = ".";
constexpr const char kLockedSuffix[] = ".velora-save.XXXXXX";
constexpr const char kToolSuffix[] = ".XXXXXX";
constexpr const char kLockSuffix[] = ".lock";
// A writer writes its few kilobytes in well under a second and holds the
// writers' lock meanwhile.  A temporary file unchanged for an hour is one
// a writer that was killed left, even were its writer to hold some other
// lock (an older Velora's, beside a link): only such a file is swept.
constexpr std::time_t kStaleAfterSeconds = 60 * 60;
constexpr const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kLetterCount = sizeof kLetters - 1;
constexpr int kAttempts = 100;

// The path of a file beside target named before + target's name + after,
// the name cut at a character boundary where the whole would pass the
// folder's limit on names.  So any name the folder takes can be written
// through a temporary file, and locked.
std::string besideTarget(const std::string& target, std::string_view before,
                         std::string_view after) {
  const std::string name = fileName(target);
  const long limit = ::pathconf(parentFolder(target).c_str(), _PC_NAME_MAX);
  const size_t longest = static_cast<size_t>(limit > 0 ? limit : NAME_MAX);
  const size_t added = before.size() + after.size();
  const size_t room = longest > added ? longest - added : 0;
  const size_t kept = name.size() <= room ? name.size() : utf8CutLength(name, room);
  return target.substr(0, target.size() - name.size()) + std::string(before) +
         name.substr(0, kept) + std::string(after);
}

// The pattern of a temporary file beside target, ending in six X.
std::string temporaryPatternFor(const std::string& target, bool lockedWriters) {
  return lockedWriters ? besideTarget(target, kLockedPrefix, kLockedSuffix)
                       : besideTarget(target, "", kToolSuffix);
}

// Fills the pattern's last six letters at random.
void fillLetters(std::string& pattern, int attempt) {
  unsigned char random[kTemporaryLetters];
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No random bytes yet (early at boot): the clock and the process will do.
    auto mixed = static_cast<uint64_t>(
                     std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(attempt);
    for (unsigned char& byte : random) {
      mixed = mixed * 6364136223846793005u + 1442695040888963407u;
      byte = static_cast<unsigned char>(mixed >> 56);
    }
  }
  for (size_t i = 0; i < kTemporaryLetters; ++i)
    pattern[pattern.size() - kTemporaryLetters + i] = kLetters[random[i] % kLetterCount];
}

// A new file from the pattern, made with the mode given (which the umask,
// or the folder's default ACL, narrows as for any new file); -1 with the
// reason in errno when none can be made.
int createTemporary(std::string& pattern, mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fillLetters(pattern, attempt);
    const int fd =
        ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The file at target as it is now, opened and checked: what is carried
// over, or written in place, is this file.  -1 with refused empty when
// there is none yet; -1 with the reason in refused when it cannot be
// written over.
int openOldFile(const std::string& target, struct stat& old, bool& readable,
                std::string& refused) {
  const int fd = openTarget(target, readable);
  if (fd < 0) {
    if (errno != ENOENT) refused = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &old) != 0)
    refused = std::strerror(errno);
  else if (!S_ISREG(old.st_mode))
    refused = "not a regular file";
  if (refused.empty()) return fd;
  ::close(fd);
  return -1;
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryLetters || name.substr(0, prefix.size()) != prefix)
    return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

ReplacingFile::ReplacingFile(int fd, std::string target, std::string temporary)
    : fd_(fd), target_(std::move(target)), temporary_(std::move(temporary)) {}

std::unique_ptr<ReplacingFile> ReplacingFile::create(const std::string& path,
                                                     const Options& options,
                                                     std::string& reason) {
  std::string target = writeTarget(path);
  if (mayReplace(target, reason) != Replaceable::kYes) return nullptr;
  struct stat old {};
  bool readable = false;
  std::string refused;
  const int oldFd = openOldFile(target, old, readable, refused);
  if (!refused.empty()) {
    reason = refused;
    return nullptr;
  }
  const bool exists = oldFd >= 0;
  std::string temporary = temporaryPatternFor(target, options.lockedWriters);
  // Private until it is what the old file was.
  const mode_t mode = exists ? S_IRUSR | S_IWUSR : options.newFileMode & 07777;
  const int fd = createTemporary(temporary, mode);
  if (fd < 0) {
    reason = std::strerror(errno);
    if (exists) ::close(oldFd);
    return nullptr;
  }
  std::unique_ptr<ReplacingFile> file(
      new ReplacingFile(fd, std::move(target), std::move(temporary)));
  if (exists) file->takeOver(oldFd, old, readable);
  return file;
}

void ReplacingFile::takeOver(int oldFd, const struct stat& old, bool readable) {
  // carryOwner last: it gives the temporary file away where it can.
  const bool inPlace = old.st_nlink > 1 || !readable || !carryOwner(old, fd_);
  if (inPlace) {
    inPlace_ = true;
    targetFd_ = oldFd;
    return;
  }
  carryAttributes(oldFd, old, fd_);
  ::close(oldFd);
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (targetFd_ >= 0) ::close(targetFd_);
  if (!placed_) ::unlink(temporary_.c_str());
}

bool ReplacingFile::fail(std::string reason, std::string& reported) {
  failure_ = std::move(reason);
  reported = failure_;
  return false;
}

bool ReplacingFile::complete(std::string_view bytes, std::string& reason) {
  if (!writeAll(fd_, bytes.data(), bytes.size())) return fail(std::strerror(errno), reason);
  return finish(reason);
}

bool ReplacingFile::finish(std::string& reason) {
  if (!failure_.empty()) {
    reason = failure_;
    return false;
  }
  if (finished_) return true;
  finished_ = true;
  if (inPlace_) {
    // The temporary file is only read back: it need not reach the disk.
    struct stat written {};
    if (::fstat(fd_, &written) != 0) return fail(std::strerror(errno), reason);
    std::string why;
    return reserveRoom(targetFd_, written.st_size, why) || fail(why, reason);
  }
  const bool flushed = ::fsync(fd_) == 0;
  const int flushError = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (flushed && closed) return true;
  return fail(std::strerror(flushed ? errno : flushError), reason);
}

bool ReplacingFile::putInPlace(std::string& reason) {
  if (!finish(reason)) return false;
  if (placed_) return true;
  if (inPlace_) {
    std::string why;
    if (!writeInPlace(targetFd_, fd_, why)) return fail(why, reason);
    // The content is in the file: the temporary file is done with.
    ::unlink(temporary_.c_str());
  } else if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
    syncFolder(parentFolder(target_));
  } else {
    reason = std::strerror(errno);
    return false;
  }
  placed_ = true;
  return true;
}

bool replaceFile(const std::string& path, std::string_view bytes,
                 const ReplacingFile::Options& options, std::string& reason) {
  auto file = ReplacingFile::create(path, options, reason);
  return file && file->complete(bytes, reason) && file->putInPlace(reason);
}

std::string writersLockPath(const std::string& path) {
  return besideTarget(writeTarget(path), "", kLockSuffix);
}

void removeStaleTemporaries(const std::string& path) {
  const std::string pattern = temporaryPatternFor(writeTarget(path), true);
  const std::string prefix = fileName(pattern.substr(0, pattern.size() - kTemporaryLetters));
  DIR* dir = ::opendir(parentFolder(pattern).c_str());
  if (!dir) return;
  const std::time_t staleBefore = std::time(nullptr) - kStaleAfterSeconds;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat info {};
    if (!isTemporaryName(entry->d_name, prefix) ||
        ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    if (info.st_mtim.tv_sec < staleBefore) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}
