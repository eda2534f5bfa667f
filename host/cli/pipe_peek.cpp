/*
 * Reads the bytes waiting in a pipe without consuming them. tee copies them into a second pipe,
 * sized where possible to the first one's capacity, and they are read back from that copy. The
 * copy is closed before returning.
 */
#include "host/cli/pipe_peek.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::optional<PipePeek> peekPipe(int fd) {
  const int held = ::fcntl(fd, F_GETPIPE_SZ);
  // fcntl fails for anything that is not a pipe, which gives nothing.
  if (held <= 0) return std::nullopt;
  int copy[2];
  if (::pipe2(copy, O_CLOEXEC) != 0) return std::nullopt;
  // The copy takes as much as the pipe holds, where the system lets it.
  ::fcntl(copy[1], F_SETPIPE_SZ, held);
  const int room = ::fcntl(copy[1], F_GETPIPE_SZ);
  // The system may cap the new size; with a 65536-byte source and a 16384-byte cap, wanted is
  // 16384.
  const size_t wanted = static_cast<size_t>(room < held ? room : held);
  ssize_t teed = 0;
  do {
    teed = ::tee(fd, copy[1], wanted, SPLICE_F_NONBLOCK);
  } while (teed < 0 && errno == EINTR);
  std::optional<PipePeek> peek;
  // EAGAIN: nothing waits yet.
  if (teed >= 0 || errno == EAGAIN) peek.emplace();
  for (size_t got = 0; peek && teed > 0 && got < static_cast<size_t>(teed);) {
    char buffer[1 << 14];
    const ssize_t n = ::read(copy[0], buffer, sizeof buffer);
    if (n <= 0) break;
    peek->bytes.append(buffer, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  // full is true when the copy took as much as a single tee could hold.
  if (peek) peek->full = peek->bytes.size() >= wanted;
  ::close(copy[0]);
  ::close(copy[1]);
  return peek;
}
