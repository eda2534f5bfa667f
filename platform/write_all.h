// Bytes written whole to a descriptor.
#pragma once

#include <cstddef>

// Writes all of data to fd, again after an interruption.  False, with the
// reason in errno, when a write fails.
bool writeAll(int fd, const char* data, size_t size);
