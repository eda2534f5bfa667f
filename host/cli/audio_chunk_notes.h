// What libsndfile's log says of a WAV or AIFF file's audio chunk ("data"
// in WAV, "SSND" in AIFF): its size as the header gives it, and whether the
// file holds less.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>

// The size a header gives its audio chunk while the length is not known.
inline constexpr uint64_t kOpenChunkSize = 0xFFFFFFFF;

struct AudioChunkNotes {
  std::optional<uint64_t> size;  // nothing: no audio chunk in the log
  uint64_t offset = 0;           // AIFF: bytes between the chunk's two fields and the audio
  bool cut = false;              // the chunk claims more bytes than the file holds
};

AudioChunkNotes readAudioChunkNotes(SNDFILE* file);
