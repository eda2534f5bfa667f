#include "host/cli/audio_chunk_head.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "host/cli/pipe_peek.h"

namespace {

// Room for a header with large chunks (a picture, notes) ahead of the audio.
constexpr int kPipeBytes = 1 << 20;
// How long to wait for a pipe's writer to send more of the header.
constexpr int kWaitMilliseconds = 2;
// More chunks than any header holds ahead of its audio.
constexpr int kMaxChunks = 1 << 16;

// Up to count bytes of the header from byte at; fewer (none) past its end.
using ReadAt = std::function<size_t(uint64_t at, unsigned char* out, size_t count)>;

struct Scan {
  AudioChunkHead head;
  bool ranOut = false;  // the bytes ended before the audio chunk's head
};

uint64_t field(const unsigned char* bytes, int count, bool bigEndian) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= uint64_t{bytes[bigEndian ? count - 1 - i : i]} << (8 * i);
  return value;
}

bool named(const unsigned char* bytes, const char* name) {
  return std::memcmp(bytes, name, 4) == 0;
}

// Walks the container's chunks, each an 8-byte head (name, size) and a
// body padded to an even length, to the audio chunk.
Scan scanHeader(const ReadAt& readAt, std::optional<uint64_t> fileSize) {
  Scan scan;
  unsigned char top[12];
  if (readAt(0, top, sizeof top) < sizeof top) {
    scan.ranOut = true;
    return scan;
  }
  const bool rf64 = named(top, "RF64");
  const bool wave = (named(top, "RIFF") || named(top, "RIFX") || rf64) && named(top + 8, "WAVE");
  const bool aiff = named(top, "FORM") && (named(top + 8, "AIFF") || named(top + 8, "AIFC"));
  if (!wave && !aiff) return scan;
  const bool bigEndian = aiff || named(top, "RIFX");
  std::optional<uint64_t> longSize;  // RF64's, in its "ds64" chunk
  uint64_t at = sizeof top;
  for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
    unsigned char head[8];
    if (readAt(at, head, sizeof head) < sizeof head) break;
    const uint64_t size = field(head + 4, 4, bigEndian);
    const uint64_t body = at + sizeof head;
    unsigned char fields[16];
    if (rf64 && named(head, "ds64")) {
      // The RIFF size, then the audio chunk's, each in 64 bits.
      if (readAt(body, fields, 16) < 16) break;
      longSize = field(fields + 8, 8, false);
    }
    if (named(head, aiff ? "SSND" : "data")) {
      // AIFF's chunk opens with the offset of its audio, then a block size.
      if (aiff && readAt(body, fields, 8) < 8) break;
      if (aiff) scan.head.offset = field(fields, 4, true);
      scan.head.size = rf64 && size == kOpenChunkSize && longSize ? *longSize : size;
      scan.head.cut = fileSize && *scan.head.size > *fileSize - std::min(body, *fileSize);
      return scan;
    }
    at = body + size + size % 2;
  }
  scan.ranOut = true;
  return scan;
}

// A file, from where fd stands: libsndfile reads it from there.
AudioChunkHead fileHead(int fd, const struct stat& info) {
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  if (start < 0 || start > info.st_size) return {};
  const auto size = static_cast<uint64_t>(info.st_size - start);
  const ReadAt readAt = [fd, start, size](uint64_t at, unsigned char* out, size_t count) {
    size_t got = 0;
    while (at < size && got < count) {
      const ssize_t n = ::pread(fd, out + got, count - got, start + static_cast<off_t>(at + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    return got;
  };
  return scanHeader(readAt, size).head;
}

// A pipe, looked at again as its writer sends more, until the audio
// chunk's head is there, the pipe holds no more or the writer is gone.
AudioChunkHead pipeHead(int fd) {
  ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
  size_t seen = SIZE_MAX;  // the bytes last looked at; none yet
  for (bool writerGone = false;;) {
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) return {};
    // Looked at again only when more came: a large header may take long.
    if (static_cast<size_t>(waiting) != seen || writerGone) {
      const std::optional<PipePeek> peek = peekPipe(fd);
      if (!peek) return {};
      const std::string& bytes = peek->bytes;
      seen = bytes.size();
      const ReadAt readAt = [&bytes](uint64_t at, unsigned char* out, size_t count) {
        if (at >= bytes.size()) return size_t{0};
        const size_t got = std::min<size_t>(count, bytes.size() - static_cast<size_t>(at));
        std::memcpy(out, bytes.data() + at, got);
        return got;
      };
      const Scan scan = scanHeader(readAt, std::nullopt);
      if (!scan.ranOut || peek->full || writerGone) return scan.head;
    }
    // Events 0: woken only when the writer hangs up; then one look more.
    pollfd hangUp{fd, 0, 0};
    writerGone = ::poll(&hangUp, 1, kWaitMilliseconds) > 0 && (hangUp.revents & POLLHUP) != 0;
  }
}

}  // namespace

AudioChunkHead readAudioChunkHead(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  if (S_ISREG(info.st_mode)) return fileHead(fd, info);
  if (S_ISFIFO(info.st_mode)) return pipeHead(fd);
  return {};
}
