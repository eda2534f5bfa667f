#include "host/cli/replacing_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/cli/interrupt_cleanup.h"
#include "host/cli/output_paths.h"
#include "platform/atomic_file.h"

namespace {

// The permission bits a new file gets from open(…, 0666) under the umask.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// What the file being replaced is: its bits, owner and group.
void takeOverFrom(const std::string& target, int fd) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) {
    fchmod(fd, newFileMode());
    return;
  }
  // Only root may give a file away, and others may give it a group of
  // theirs; where the system refuses, the file stays ours.  The owner goes
  // first: a change of owner clears set-ID bits.
  if (fchown(fd, info.st_uid, info.st_gid) != 0) {
    [[maybe_unused]] const int grouped = fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  }
  fchmod(fd, info.st_mode & 07777);
}

std::string reason() { return std::strerror(errno); }

}  // namespace

ReplacingFile::ReplacingFile(int fd, std::string path, std::string target, std::string temporary)
    : fd_(fd), path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)) {}

std::unique_ptr<ReplacingFile> ReplacingFile::create(const std::string& path, std::string& error) {
  std::string target = writeTarget(path);
  std::string temporary = temporaryPatternFor(target);
  InterruptHold hold;
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write '" + path + "': " + reason();
    return nullptr;
  }
  removeOnInterrupt(temporary);
  std::unique_ptr<ReplacingFile> file(
      new ReplacingFile(fd, path, std::move(target), std::move(temporary)));
  takeOverFrom(file->target_, fd);
  return file;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) close(fd_);
  if (committed_) return;
  InterruptHold hold;
  unlink(temporary_.c_str());
  keepOnInterrupt(temporary_);
}

bool ReplacingFile::commit(std::string& error) {
  const bool flushed = fsync(fd_) == 0;
  const std::string flushError = flushed ? "" : reason();
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!flushed || !closed) {
    error = "cannot write '" + path_ + "': " + (flushed ? reason() : flushError);
    return false;
  }
  InterruptHold hold;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = "cannot write '" + path_ + "': " + reason();
    return false;
  }
  keepOnInterrupt(temporary_);
  committed_ = true;
  return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  auto file = ReplacingFile::create(path, error);
  if (!file) return false;
  if (!writeAll(file->fd(), bytes.data(), bytes.size())) {
    error = "cannot write '" + path + "': " + reason();
    return false;
  }
  return file->commit(error);
}
