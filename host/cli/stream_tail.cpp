#include "host/cli/stream_tail.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The descriptor's bytes in order, read in large blocks.
class ByteStream {
 public:
  explicit ByteStream(int fd) : fd_(fd) {}

  // Up to count bytes into out; fewer only at the end.
  size_t take(unsigned char* out, size_t count) {
    size_t got = 0;
    while (got < count && fill()) {
      const size_t n = std::min(count - got, end_ - next_);
      std::memcpy(out + got, buffer_ + next_, n);
      next_ += n;
      got += n;
    }
    return got;
  }

  // Passes over up to count bytes; answers how many there were.
  uint64_t skip(uint64_t count) {
    uint64_t skipped = 0;
    while (skipped < count && fill()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(count - skipped, end_ - next_));
      next_ += n;
      skipped += n;
    }
    return skipped;
  }

 private:
  // Bytes are waiting in the buffer; false at the end (or a read error,
  // which ends the stream as well).
  bool fill() {
    if (next_ < end_) return true;
    ssize_t n = 0;
    do {
      n = ::read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    next_ = 0;
    end_ = n > 0 ? static_cast<size_t>(n) : 0;
    return end_ > 0;
  }

  int fd_;
  unsigned char buffer_[1 << 16];
  size_t next_ = 0, end_ = 0;
};

// A chunk that may follow the audio: its name is printable, and is not
// one that holds audio or a whole file.
bool isTrailingChunkName(const unsigned char* name) {
  for (int i = 0; i < 4; ++i)
    if (name[i] < 0x20 || name[i] > 0x7e) return false;
  for (const char* audio : {"data", "SSND", "RIFF", "RIFX", "RF64", "FORM"})
    if (std::memcmp(name, audio, 4) == 0) return false;
  return true;
}

uint32_t chunkSize(const unsigned char* field, bool bigEndian) {
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= uint32_t{field[bigEndian ? 3 - i : i]} << (8 * i);
  return size;
}

}  // namespace

bool moreThanChunksFollow(int fd, uint64_t skip, bool bigEndianSizes) {
  ByteStream in(fd);
  if (in.skip(skip) < skip) return false;
  for (unsigned char head[8];;) {
    const size_t got = in.take(head, sizeof head);
    if (got == 0) return false;
    if (got < sizeof head || !isTrailingChunkName(head)) return true;
    const uint32_t size = chunkSize(head + 4, bigEndianSizes);
    if (in.skip(size) < size) return true;
    // The last chunk's pad byte may be left out.
    if (size % 2 == 1) in.skip(1);
  }
}
