// The file a write to a path changes, and whether it may be written over.
#pragma once

#include <sys/stat.h>

#include <string>

// path with its symbolic links followed, to a file that may not exist yet:
// a write through a link changes the file it names and leaves the link.
std::string writeTarget(const std::string& path);

enum class Replaceable {
  kYes,       // a regular file we may write, or no file yet
  kReadOnly,  // its owner made it read-only, it is append-only or immutable, or we may not write it
  kNo,        // a folder, anything but a regular file, or it cannot be looked at
};

// Whether the file at target (its links followed) may be written over,
// and if not, why in reason ("the file is read-only", "the file is
// append-only", "not a regular file", another user's file in a folder
// with the sticky bit, or the system's reason).  A file whose
// owner took away their own write permission stays as it is even for root,
// who could write it: that is how a user keeps a file from being changed.
// An append-only or immutable file (chattr +a, +i) can be neither renamed
// over nor rewritten, by anyone.
Replaceable mayReplace(const std::string& target, std::string& reason);

// The file at target as it is now, for writing over: opened without
// following a link or waiting on a pipe, for reading and writing, or for
// writing alone where we may not read it (readable false).  -1, with the
// reason in errno (ENOENT: there is no file), when it cannot be opened;
// the caller checks what it opened with fstat.
int openTarget(const std::string& target, bool& readable);

// Whether a rename over the file at target, described by info, would be
// refused by the sticky rule of its folder (as in /tmp): there only the
// file's owner, the folder's owner or a process with CAP_FOWNER may
// replace or remove a file.
bool stickyFolderRefusesRename(const std::string& target, const struct stat& info);
