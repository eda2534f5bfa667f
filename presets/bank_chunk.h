// The host's chunk as bytes: a version word, the plug-in's unique ID and,
// in version 2, a bank buffer.  The effect writes and reads it; hosts of
// ours read it to list the stored programs and to choose one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presets/preset_buffer_format.h"

inline constexpr uint32_t kChunkVersion = 0x02000000;
inline constexpr uint32_t kOldChunkVersion = 0x01000000;
// Version word and unique ID.
inline constexpr size_t kChunkHeadSize = 8;
// Version, ID, record count, current program and four unused fields.
inline constexpr size_t kOldChunkHeadSize = 32;

struct ChunkHead {
  uint32_t version = 0;  // in this machine's order
  bool swap = false;     // the chunk was written in the other byte order
};
// Nothing for fewer than 8 bytes or a chunk of another plug-in.
std::optional<ChunkHead> readChunkHead(const uint8_t* data, size_t size, uint32_t ownId);

// Version word, ID and the bank buffer behind them.
std::vector<uint8_t> makeBankChunk(const std::vector<uint8_t>& bankBuffer, uint32_t uniqueId);

// The programs a version-2 bank chunk holds: the 21 names as the preset bar
// shows them and which program was current.  Nothing for a chunk of
// another plug-in or version, or one that does not read whole.
struct ChunkPrograms {
  std::vector<std::string> names;
  int32_t current = 0;
};
std::optional<ChunkPrograms> readChunkPrograms(const uint8_t* data, size_t size, uint32_t ownId);

// The same bank chunk with another program marked current, so that the
// effect selects that program when it takes the chunk.  Empty unless the
// chunk is a whole version-2 bank chunk of this plug-in and the program lies
// in 0..20.
std::vector<uint8_t> bankChunkSelecting(const uint8_t* data, size_t size, uint32_t ownId,
                                        int32_t program);
