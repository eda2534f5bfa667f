// What a WAV (RIFF, RIFX, RF64) or AIFF (FORM AIFF, AIFC) header says of
// its audio chunk ("data" in WAV, "SSND" in AIFF), read from the header's
// own bytes: its size as the header gives it, and whether the file holds
// less.
#pragma once

#include <cstdint>
#include <optional>

// The size a header gives its audio chunk while the length is not known.
inline constexpr uint64_t kOpenChunkSize = 0xFFFFFFFF;

struct AudioChunkHead {
  std::optional<uint64_t> size;  // nothing: no audio chunk in the header
  uint64_t offset = 0;           // AIFF: bytes between the chunk's two fields and the audio
  bool cut = false;              // the chunk claims more bytes than the file holds
};

// The head of the input open at fd, which is left as it is for libsndfile
// to read: a file's bytes are read where they lie, from where fd stands; a
// pipe's are looked at as they arrive without being taken from it (tee),
// as far as the pipe holds them.  Nothing is noted for other kinds of
// input, nor past the bytes there are.
AudioChunkHead readAudioChunkHead(int fd);
