// The bytes waiting in a pipe, seen without being taken from it.
#pragma once

#include <optional>
#include <string>

struct PipePeek {
  std::string bytes;  // from the next byte a read would give
  bool full = false;  // no more would be seen: the pipe holds no more
};

// Copies what waits in the pipe at fd with tee(2), which leaves it there
// for the next read.  Nothing when fd is not a pipe.
std::optional<PipePeek> peekPipe(int fd);
