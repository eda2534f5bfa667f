#include "host/cli/peak_stamp.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "presets/byte_reader.h"

namespace {

// The chunks before the audio fit in this (ds64, fmt, fact, PEAK, tags).
constexpr size_t kHeaderBytes = 1 << 16;

bool isName(const char (&name)[4], const char* expected) {
  return std::memcmp(name, expected, sizeof name) == 0;
}

}  // namespace

void clearPeakTimeStamp(int fd) {
  std::vector<uint8_t> header(kHeaderBytes);
  const ssize_t got = pread(fd, header.data(), header.size(), 0);
  if (got <= 0) return;
  const auto size = static_cast<size_t>(got);
  // The sizes in a RIFF file are little-endian.
  ByteReader in(header.data(), size, std::endian::native == std::endian::big);
  char riff[4];
  char wave[4];
  if (!in.bytes(riff, 4) || !in.skip(4) || !in.bytes(wave, 4)) return;
  if ((!isName(riff, "RF64") && !isName(riff, "RIFF")) || !isName(wave, "WAVE")) return;
  // Each chunk: its name, its size, then its bytes and a pad byte to an
  // even size.  PEAK's bytes start with its version, then the stamp.
  char name[4];
  uint32_t length = 0;
  while (in.bytes(name, 4) && in.u32(length) && !isName(name, "data")) {
    if (isName(name, "PEAK")) {
      const size_t stamp = size - in.remaining() + 4;
      if (length >= 8 && in.skip(8)) {
        const unsigned char zero[4] = {};
        [[maybe_unused]] const ssize_t written =
            pwrite(fd, zero, sizeof zero, static_cast<off_t>(stamp));
      }
      return;
    }
    if (!in.skip(static_cast<size_t>(length) + (length & 1))) return;
  }
}
