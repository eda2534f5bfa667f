// Thin wrappers over the C library's buffered files.  Paths are byte
// strings: a directory that ends in '/' and a file name, joined without a
// separator.  Every call on a null handle does nothing.
#pragma once

#include <cstdint>
#include <cstdio>

using XPlatFileHandle = std::FILE*;

// Opens directory + name for reading, or for writing (created or emptied)
// when write is set.  Stores the handle (null on failure) and answers the
// file's size in bytes (0 on failure).
int64_t XPlatFileOpen(const char* name, const char* directory, XPlatFileHandle* handle,
                      bool write);
// Answers the number of bytes read or written.
size_t XPlatFileRead(XPlatFileHandle handle, void* buffer, size_t count);
size_t XPlatFileWrite(XPlatFileHandle handle, const void* buffer, size_t count);
void XPlatFileClose(XPlatFileHandle handle);

// Splits a path at its last '/': the file name is what follows it, the
// directory everything up to and including it.  Each buffer holds at most
// 256 characters and a NUL.  A path without '/' leaves both unchanged.
inline constexpr size_t kXPlatPathCapacity = 257;
void XPlatGetFileNameAndDir(const char* path, char* name, char* directory);
