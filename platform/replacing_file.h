// A file written as file tools write one: into a temporary file beside its
// target (the named file, its symbolic links followed), flushed to the disk
// and renamed over the target only once complete.  Readers see the old
// file or the new one whole; a failed or abandoned write leaves the target
// as it was and no temporary file behind.
//
// Only what mayReplace allows is written over (a regular file we may write
// and its owner did not make read-only), and it keeps what it was (see
// file_attributes.h).  A new file gets the mode asked for as open() gives
// it: narrowed by the umask, or by the folder's default ACL.  Nothing but
// our own new temporary file is ever opened.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class ReplacingFile {
 public:
  struct Options {
    unsigned newFileMode = 0600;
    // The temporary file is named "<target>.tmp.XXXXXX" (not
    // "<target>.XXXXXX"), for a file whose writers all hold one lock while
    // they write: the next writer then knows such a file for one that a
    // writer killed in mid-write left (removeStaleTemporaries).
    bool lockedWriters = false;
  };

  // Nothing, with the reason in reason, when the target may not be written
  // over or the temporary file cannot be made.
  static std::unique_ptr<ReplacingFile> create(const std::string& path, const Options& options,
                                               std::string& reason);
  ~ReplacingFile();  // removes the temporary file unless it was put in place
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The temporary file, open for writing until finished.
  int fd() const { return fd_; }
  const std::string& temporaryPath() const { return temporary_; }

  // Flushes the file to the disk and closes it: complete, not yet in place.
  bool finish(std::string& reason);
  // Renames the finished file over its target.
  bool putInPlace(std::string& reason);

 private:
  ReplacingFile(int fd, std::string target, std::string temporary);

  int fd_;
  std::string target_;
  std::string temporary_;  // beside the target
  bool placed_ = false;
};

// bytes as the whole file path, replaced as above.  False, with the reason
// in reason, when it cannot be.
bool replaceFile(const std::string& path, std::string_view bytes,
                 const ReplacingFile::Options& options, std::string& reason);

// Removes the temporary files a writer of path (with lockedWriters) left.
// Call it only while holding the writers' lock: then no writer is at work,
// and every such file is one that a killed writer left.
void removeStaleTemporaries(const std::string& path);
