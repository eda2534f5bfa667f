// The host's chunk: a version word, the unique ID and a bank buffer.  The
// host's program-or-bank flag is ignored: a chunk always holds the bank.
#include <algorithm>
#include <cstring>

#include "presets/bank_chunk.h"
#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"

// Serializes the editor's bank into the effect's own chunk buffer and hands the host a pointer
// into it. It answers the chunk's byte count, or 0 when it fails. *data is cleared first, so on
// any failure after the null check the host sees no pointer.
VstInt32 CPresetSystemEffect::getChunk(void** data, bool /*isPreset*/) {
  if (!data) return 0;
  *data = nullptr;
  CPresetSystemEditor* e = presetEditor();
  if (!chunk || !e) return 0;
  const std::vector<uint8_t> bank = e->BankToBuffer();
  // This bound is what keeps the memset and memcpy below inside chunkSize bytes.
  if (bank.empty() || bank.size() + kChunkHeadSize > static_cast<size_t>(chunkSize)) return 0;
  const std::vector<uint8_t> bytes = makeBankChunk(bank, static_cast<uint32_t>(getUniqueID()));
  // Zeroing first keeps no bytes of an earlier, longer chunk beyond the new one.
  std::memset(chunk.get(), 0, static_cast<size_t>(chunkSize));
  std::memcpy(chunk.get(), bytes.data(), bytes.size());
  *data = chunk.get();
  return static_cast<VstInt32>(bytes.size());
}

VstInt32 CPresetSystemEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  CPresetSystemEditor* e = presetEditor();
  if (!chunk || !oldChunk || !data || !e || byteSize < static_cast<VstInt32>(kChunkHeadSize))
    return -1;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const size_t size = static_cast<size_t>(byteSize);
  // The head must carry this effect's unique ID, and it tells whether the rest is in the other
  // byte order.
  const auto chunkHead = readChunkHead(bytes, size, static_cast<uint32_t>(getUniqueID()));
  if (!chunkHead) return -1;
  const bool swap = chunkHead->swap;
  const uint32_t version = chunkHead->version;
  // The old form goes to its own reader, with the byte order already detected.
  if (version == kOldChunkVersion) return setChunkOld(data, byteSize, isPreset, swap);
  if (version != kChunkVersion || size < kChunkHeadSize + kPresetHeaderSize) return -1;

  PresetHeader header;
  ByteReader head(bytes + kChunkHeadSize, kPresetHeaderSize, swap);
  // The first four bytes of the preset header are passed over, so only the kind and the remaining
  // fields are read.
  head.skip(4);
  head.u8(header.kind);
  // Only a bank chunk is taken, since a chunk always holds the bank.
  if (!readHeaderFields(head, header) || header.kind != kKindBank) return -1;
  const size_t bodyOffset = kChunkHeadSize + kPresetHeaderSize;
  return e->BufferToBank(bytes + bodyOffset, size - bodyOffset, header, swap) ? 0 : -1;
}

VstInt32 CPresetSystemEffect::setChunkOld(const void* data, VstInt32 byteSize,
                                          bool /*isPreset*/, bool swap) {
  CPresetSystemEditor* e = presetEditor();
  if (!oldChunk || !data || !e || byteSize < static_cast<VstInt32>(kOldChunkHeadSize)) return -1;
  // At most kOldChunkScratchSize bytes are copied into the scratch buffer.
  const size_t copied = std::min<size_t>(static_cast<size_t>(byteSize), kOldChunkScratchSize);
  std::memcpy(oldChunk.get(), data, copied);

  // The record count and the current program are read from the eight bytes at offset 8.
  ByteReader head(oldChunk.get() + 8, 8, swap);
  int32_t records = 0;
  uint32_t current = 0;
  head.i32(records);
  head.u32(current);
  int64_t values = 0;
  if (records > 0) {
    // Records share the chunk equally; each must at least hold its name.
    const int64_t length = (static_cast<int64_t>(byteSize) - 32) / records;
    if (length < kPresetNameSize) return -1;
    values = (length - kPresetNameSize) / 4;
  }
  // A current program outside 0..20 selects program 0.
  const int64_t select = current < static_cast<uint32_t>(kNumPrograms) ? current : 0;
  ByteReader body(oldChunk.get() + kOldChunkHeadSize, copied - kOldChunkHeadSize, swap);
  return e->applyOldBank(body, records, values, select) ? 0 : -1;
}
