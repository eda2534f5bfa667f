// What a WAV or AIFF stream holds after the audio its header counts.  Tags
// and other chunks may follow the audio chunk there (a file piped as it
// is); anything else is more than the header says the stream holds.
#pragma once

#include <cstdint>

// Reads the descriptor on: first `skip` bytes (what is left of the audio
// chunk past its last whole frame, and its pad byte), then chunks, each an
// 8-byte head (four printable characters that name no audio or container
// chunk, and a size in the byte order given) and a body padded to an even
// length.  True as soon as a byte is not part of such a chunk (reading
// stops there: the stream may go on for ever); false at the end.
bool moreThanChunksFollow(int fd, uint64_t skip, bool bigEndianSizes);
