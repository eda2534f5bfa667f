// A VST bank or program file as velora-host loads it, any bytes: the file
// reader, then the bank chunk inside read for its programs and rewritten
// with another program current, as --program does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/vst_chunk_file.h"
#include "presets/bank_chunk.h"
#include "sdk/vst/aeffect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  // An exact-size copy, so that AddressSanitizer sees any read past the end.
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  const auto file = readChunkFile(bytes.data(), bytes.size(), error);
  if (!file) return 0;
  const auto id = static_cast<uint32_t>(fourCharCode("Vxa1"));
  const std::vector<uint8_t>& chunk = file->chunk;
  const auto programs = readChunkPrograms(chunk.data(), chunk.size(), id);
  const std::vector<uint8_t> selecting = bankChunkSelecting(chunk.data(), chunk.size(), id, 5);
  // A chunk that reads whole can be rewritten, and reads back with the
  // program chosen.
  if (programs != std::nullopt) {
    const auto again = readChunkPrograms(selecting.data(), selecting.size(), id);
    if (selecting.size() > chunk.size() || !again || again->current != 5 ||
        again->names != programs->names)
      __builtin_trap();
  }
  return 0;
}
