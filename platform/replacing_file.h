// A file written as file tools write one: into a temporary file beside its
// target (the named file, its symbolic links followed), flushed to the disk
// and renamed over the target only once complete.  Readers see the old
// file or the new one whole; a failed or abandoned write leaves the target
// as it was and no temporary file behind.
//
// Only what mayReplace allows is written over (a regular file we may write,
// not made read-only by its owner, neither append-only nor immutable, nor
// another user's in a folder with the sticky bit), and
// it keeps what it was (see file_attributes.h).  A new file gets the mode
// asked for as open() gives it: narrowed by the umask, or by the folder's
// default ACL.
//
// Where a rename would not keep the file what it is (another user's file,
// whose owner we cannot give the new one; a file with more hard links,
// which the rename would split; one whose attributes we may not read), the complete
// content is written into the file itself instead (see in_place_write.h):
// not atomic, but the file keeps its owner, group, mode, ACL, attributes
// and links.  Room for it is reserved when it is finished, before it is
// put in place.
#pragma once

#include <sys/stat.h>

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

  // bytes as the whole content, then finish.
  bool complete(std::string_view bytes, std::string& reason);
  // Flushes the file to the disk and closes it (in place: reserves the
  // room the content takes in the target): complete, not yet in place.
  // Once it failed it fails again, with the same reason.
  bool finish(std::string& reason);
  // Renames the finished file over its target, or writes it into the
  // target.  False, with the reason, when that or finish fails.
  bool putInPlace(std::string& reason);

 private:
  ReplacingFile(int fd, std::string target, std::string temporary);
  // Takes over from the old file open at oldFd: carries what it is to the
  // temporary file, or keeps it open to be written in place.
  void takeOver(int oldFd, const struct stat& old, bool readable);
  bool fail(std::string reason, std::string& reported);

  int fd_;
  bool inPlace_ = false;
  int targetFd_ = -1;  // written in place: the target, open for writing
  std::string target_;
  std::string temporary_;  // beside the target
  std::string failure_;    // why finish failed: it stays failed
  bool finished_ = false;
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
