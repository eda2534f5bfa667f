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
    // The temporary file is named ".<target>.velora-save.XXXXXX" (not
    // "<target>.XXXXXX"), for a file whose writers all hold its lock
    // (writersLockPath) while they write: a later writer then knows such a
    // file, once it is old, for one that a writer killed in mid-write left
    // (removeStaleTemporaries).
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

// The lock file that every writer of path with lockedWriters holds while it
// writes: "<target>.lock" beside the file a write changes (path's links
// followed), so writers through different links to one file take one lock.
// Names are cut as for the temporary file, so any name has its lock.
std::string writersLockPath(const std::string& path);

// Removes the temporary files that writers of path (with lockedWriters)
// left and that have not changed for an hour.  Call it only while holding
// the writers' lock: then no writer is at work, and such a file is one that
// a killed writer left.
void removeStaleTemporaries(const std::string& path);
