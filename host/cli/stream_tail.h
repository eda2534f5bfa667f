// What a WAV or AIFF stream holds after the audio its header counts.  Tags
// and other chunks may follow the audio chunk there (a file piped as it
// is); anything else is more than the header says the stream holds.
#pragma once

#include <cstdint>

// Reads the descriptor to its end: first `skip` bytes (what is left of the
// audio chunk past its last whole frame, and its pad byte), then chunks,
// each an 8-byte head (four printable characters that name no audio or
// container chunk, and a size in the byte order given) and a body padded to
// an even length.  Answers 0 when what follows is such chunks or nothing,
// else how many bytes follow the skipped ones.
uint64_t bytesBeyondChunks(int fd, uint64_t skip, bool bigEndianSizes);
