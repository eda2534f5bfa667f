// The file a write to a path changes, and whether it may be written over.
#pragma once

#include <string>

// path with its symbolic links followed, to a file that may not exist yet:
// a write through a link changes the file it names and leaves the link.
std::string writeTarget(const std::string& path);

enum class Replaceable {
  kYes,       // a regular file we may write, or no file yet
  kReadOnly,  // its owner made it read-only, or we may not write it
  kNo,        // a folder, anything but a regular file, or it cannot be looked at
};

// Whether the file at target (its links followed) may be written over,
// and if not, why in reason ("the file is read-only", "not a regular file"
// or the system's reason).  A file whose owner took away their own write
// permission stays as it is even for root, who could write it: that is
// how a user keeps a file from being changed.
Replaceable mayReplace(const std::string& target, std::string& reason);
