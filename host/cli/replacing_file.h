// A file written as file tools write one: into a temporary file beside its
// target (the named file, its symbolic links followed), renamed over it
// only once complete.  A failed, abandoned or interrupted run leaves the
// target as it was (even when it is the input being read) and no temporary
// file behind.  A file written over keeps its permission bits, and its
// owner and group where the system lets us give them (as root, as cp does);
// a new file gets 0666 less the umask.
#pragma once

#include <memory>
#include <string>

class ReplacingFile {
 public:
  // Nothing, with the reason in error, when the temporary file cannot be
  // made.
  static std::unique_ptr<ReplacingFile> create(const std::string& path, std::string& error);
  ~ReplacingFile();  // removes the temporary file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The temporary file, open for writing.
  int fd() const { return fd_; }
  // Flushes the file to the disk, closes it and puts it in place.  False,
  // with the reason in error, when any of that fails.
  bool commit(std::string& error);

 private:
  ReplacingFile(int fd, std::string path, std::string target, std::string temporary);

  int fd_;
  std::string path_;       // as the user named it
  std::string target_;     // the file it names
  std::string temporary_;  // beside the target
  bool committed_ = false;
};

// bytes as the whole file path, replaced as above.  False, with the reason
// in error, when it cannot be written.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);
