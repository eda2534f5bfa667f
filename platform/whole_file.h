// A file read whole, within a bound.
#pragma once

#include <cstddef>
#include <string>

enum class FileReadStatus {
  kOk,
  kMissing,     // no such file
  kTooLarge,    // more than the caller's limit; contents left empty
  kUnreadable,  // exists but cannot be read (permissions, a folder, an I/O error)
  kNotRegular,  // a named pipe, a device or a socket, where only a file will do
};

enum class FileKinds {
  kAny,          // whatever the path names (a pipe the user gives is read to its end)
  kRegularOnly,  // a regular file only, and nothing opened that could block (a named pipe)
};

// Reads at most maxBytes; a longer file answers kTooLarge.
FileReadStatus readWholeFile(const std::string& path, size_t maxBytes, std::string& contents,
                             FileKinds kinds = FileKinds::kAny);
