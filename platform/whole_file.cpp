/*
 * Reads a file into a string in 16 KiB reads, giving up with kTooLarge once the bytes read would
 * pass the caller's bound. openForReading opens the path and, for kRegularOnly, refuses anything
 * but a regular file before any read. readWholeFile fills a local string and moves it into
 * contents only on kOk, so each failure leaves contents empty.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The file open for reading, or -1 with the status in *status.
int openForReading(const std::string& path, FileKinds kinds, FileReadStatus* status) {
  const bool regularOnly = kinds == FileKinds::kRegularOnly;
  // Opening a named pipe waits for a writer; O_NONBLOCK does not, and
  // changes nothing for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    *status = errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kUnreadable;
    return -1;
  }
  struct stat info {};
  // When fstat fails, info stays zeroed, which S_ISDIR does not take for a folder, so the answer
  // is kNotRegular.
  if (regularOnly && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    *status = S_ISDIR(info.st_mode) ? FileReadStatus::kUnreadable : FileReadStatus::kNotRegular;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileReadStatus readWholeFile(const std::string& path, size_t maxBytes, std::string& contents,
                             FileKinds kinds) {
  contents.clear();
  FileReadStatus status = FileReadStatus::kOk;
  const int fd = openForReading(path, kinds, &status);
  if (fd < 0) return status;
  std::string data;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = FileReadStatus::kUnreadable;
      break;
    }
    if (n == 0) break;
    // The check comes before the append, so a file of exactly maxBytes bytes still reads whole.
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
