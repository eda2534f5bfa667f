// Files that other processes share: a bounded whole-file read, a
// replacement that readers see either whole or not at all, and an exclusive
// advisory lock that serializes read-modify-write cycles between processes.
#pragma once

#include <cstddef>
#include <string>

enum class FileReadStatus {
  kOk,
  kMissing,     // no such file
  kTooLarge,    // more than the caller's limit; contents left empty
  kUnreadable,  // exists but cannot be read (permissions, a folder, an I/O error)
};

// Reads at most maxBytes; a longer file answers kTooLarge.
FileReadStatus readWholeFile(const std::string& path, size_t maxBytes, std::string& contents);

// Writes all of data to fd, again after an interruption.  False, with the
// reason in errno, when a write fails.
bool writeAll(int fd, const char* data, size_t size);

// The mkstemp pattern of a temporary file beside target: target's name, cut
// at a character boundary where it and the suffix would pass the folder's
// limit on names, then ".XXXXXX".  So any name the folder takes can be
// written through a temporary file.
std::string temporaryPatternFor(const std::string& target);

// Writes contents to a temporary file in the same folder (named as
// temporaryPatternFor gives), flushes it to the disk and renames it over
// path.  On failure the old file is untouched and
// no temporary file is left behind.  The new file gets the permission bits
// given (private to the user unless told otherwise).
bool replaceFileAtomically(const std::string& path, const std::string& contents,
                           unsigned permissions = 0600);

// The same for a file whose writers all hold one ExclusiveFileLock while
// they write: its temporary file is named "<path>.tmp.XXXXXX", so that the
// next writer can tell one that a writer killed in mid-write left behind.
bool replaceLockedFileAtomically(const std::string& path, const std::string& contents,
                                 unsigned permissions = 0600);

// Removes the temporary files of replaceLockedFileAtomically for path.  Call
// it only while holding the writers' lock: then no writer is at work, and
// every such file is one that a killed writer left.
void removeStaleTemporaries(const std::string& path);

// Creates the folder and its missing parents (private to the user).
bool makeDirectories(const std::string& directory);

// flock(LOCK_EX) on a lock file, created when missing, for the life of the
// object.  held() tells whether the lock could be taken.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::string& lockPath);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
