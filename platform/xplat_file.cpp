/*
 * Maps the handle calls onto fopen, fread, fwrite and fclose on a FILE pointer, and splits paths
 * into fixed-size name and directory buffers. XPlatFileOpen measures the file by seeking to its
 * end and back before handing over the handle.
 */
#include "platform/xplat_file.h"

#include <algorithm>
#include <cstring>
#include <string>

int64_t XPlatFileOpen(const char* name, const char* directory, XPlatFileHandle* handle,
                      bool write) {
  if (!handle) return 0;
  *handle = nullptr;
  if (!name || !directory) return 0;
  std::string path = std::string(directory) + name;
  std::FILE* file = std::fopen(path.c_str(), write ? "wb" : "rb");
  if (!file) return 0;
  int64_t size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long end = std::ftell(file);
    // A failed ftell answers -1, which is taken as size 0.
    size = end > 0 ? end : 0;
  }
  std::fseek(file, 0, SEEK_SET);
  *handle = file;
  return size;
}

size_t XPlatFileRead(XPlatFileHandle handle, void* buffer, size_t count) {
  if (!handle || !buffer) return 0;
  return std::fread(buffer, 1, count, handle);
}

size_t XPlatFileWrite(XPlatFileHandle handle, const void* buffer, size_t count) {
  if (!handle || !buffer) return 0;
  return std::fwrite(buffer, 1, count, handle);
}

void XPlatFileClose(XPlatFileHandle handle) {
  if (handle) std::fclose(handle);
}

void XPlatGetFileNameAndDir(const char* path, char* name, char* directory) {
  if (!path || !name || !directory) return;
  const char* slash = std::strrchr(path, '/');
  if (!slash) return;
  constexpr size_t kMax = kXPlatPathCapacity - 1;
  // Each copy is capped at 256 bytes so the NUL always fits; a longer part is cut, not refused.
  size_t dirLength = std::min(static_cast<size_t>(slash - path + 1), kMax);
  std::memcpy(directory, path, dirLength);
  directory[dirLength] = 0;
  size_t nameLength = std::min(std::strlen(slash + 1), kMax);
  std::memcpy(name, slash + 1, nameLength);
  name[nameLength] = 0;
}
