#include "host/cli/peak_stamp.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The chunks before the audio fit in this (ds64, fmt, fact, PEAK, tags).
constexpr size_t kHeaderBytes = 1 << 16;

uint32_t little32(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

void clearPeakTimeStamp(int fd) {
  std::vector<unsigned char> bytes(kHeaderBytes);
  unsigned char* header = bytes.data();
  const ssize_t got = pread(fd, header, bytes.size(), 0);
  if (got < 12) return;
  const auto size = static_cast<size_t>(got);
  if ((std::memcmp(header, "RF64", 4) != 0 && std::memcmp(header, "RIFF", 4) != 0) ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return;
  // Each chunk: its name, its size, then its bytes and a pad byte to an
  // even size.  PEAK's bytes start with its version, then the stamp.
  size_t at = 12;
  while (at + 8 <= size && std::memcmp(header + at, "data", 4) != 0) {
    const uint32_t length = little32(header + at + 4);
    if (std::memcmp(header + at, "PEAK", 4) == 0) {
      if (length >= 8 && at + 16 <= size) {
        const unsigned char zero[4] = {};
        [[maybe_unused]] const ssize_t written = pwrite(fd, zero, sizeof zero, static_cast<off_t>(at + 12));
      }
      return;
    }
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
}
