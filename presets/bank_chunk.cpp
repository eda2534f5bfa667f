/*
 * Builds and inspects the host's chunk: an 8-byte head of version word and unique ID, followed in
 * version 2 by a bank buffer. readChunkHead judges the byte order from the stored ID.
 * openChunkBank builds on it to open the bank buffer and read every program. readChunkPrograms
 * turns those programs into names, and bankChunkSelecting rewrites the bank header with another
 * current program, copying head and body bytes unchanged.
 */
#include "presets/bank_chunk.h"

#include <cstring>

namespace {

// The bank buffer inside a version-2 chunk, opened, and its programs read
// (names and values; parameters the bank leaves out stay 0); nothing when
// the chunk is not one or its buffer does not read whole.
std::optional<StoredBuffer> openChunkBank(const uint8_t* data, size_t size, uint32_t ownId,
                                          ProgramStore& programs) {
  const auto head = readChunkHead(data, size, ownId);
  if (!head || head->version != kChunkVersion) return std::nullopt;
  // The bank buffer is opened on the bytes after the 8-byte head, and only a complete bank passes.
  auto bank = openStoredBuffer(data + kChunkHeadSize, size - kChunkHeadSize, ownId, false);
  if (!bank || bank->kind != kKindBank || !bank->complete) return std::nullopt;
  programs = {};
  NamedPrograms named;
  // Reading every record, not just the header, makes a chunk with a malformed record answer
  // nothing, even in bankChunkSelecting, which copies the body without using the programs.
  if (!readBankRecords(ByteReader(bank->body, bank->bodySize, bank->swap),
                       bank->header.recordCount, programs, PresetRecord{}, named))
    return std::nullopt;
  return bank;
}

}  // namespace

std::optional<ChunkHead> readChunkHead(const uint8_t* data, size_t size, uint32_t ownId) {
  if (!data || size < kChunkHeadSize) return std::nullopt;
  ChunkHead head;
  uint32_t id = 0;
  std::memcpy(&head.version, data, 4);
  std::memcpy(&id, data + 4, 4);
  const StoredOrder order = detectStoredOrder(id, ownId);
  if (order == StoredOrder::kForeign) return std::nullopt;
  head.swap = order == StoredOrder::kSwapped;
  // The byte order is judged from the ID alone; the version word just follows it.
  if (head.swap) head.version = swapped32(head.version);
  return head;
}

std::vector<uint8_t> makeBankChunk(const std::vector<uint8_t>& bankBuffer, uint32_t uniqueId) {
  std::vector<uint8_t> chunk(kChunkHeadSize);
  const uint32_t version = kChunkVersion;
  // The head is written in this machine's byte order, which readChunkHead on the other order
  // reports as swapped.
  std::memcpy(chunk.data(), &version, 4);
  std::memcpy(chunk.data() + 4, &uniqueId, 4);
  chunk.insert(chunk.end(), bankBuffer.begin(), bankBuffer.end());
  return chunk;
}

std::optional<ChunkPrograms> readChunkPrograms(const uint8_t* data, size_t size, uint32_t ownId) {
  ProgramStore programs;
  const auto bank = openChunkBank(data, size, ownId, programs);
  if (!bank) return std::nullopt;
  ChunkPrograms out;
  for (const PresetRecord& program : programs) {
    char name[kPresetNameSize];
    copyPresetRecordName(program, name);
    out.names.emplace_back(name);
  }
  const int32_t current = bank->header.currentProgram;
  // A stored current program outside the program range falls back to the first program rather than
  // failing the read.
  out.current = current >= 0 && current < kNumPrograms ? current : 0;
  return out;
}

std::vector<uint8_t> bankChunkSelecting(const uint8_t* data, size_t size, uint32_t ownId,
                                        int32_t program) {
  ProgramStore programs;
  const auto bank = openChunkBank(data, size, ownId, programs);
  if (!bank || program < 0 || program >= kNumPrograms) return {};
  PresetHeader header = bank->header;
  header.currentProgram = program;
  // The head bytes are kept as stored, and writePresetHeader gets the same swap, so the rewritten
  // chunk keeps one byte order throughout.
  std::vector<uint8_t> chunk(data, data + kChunkHeadSize);
  const std::vector<uint8_t> head = writePresetHeader(header, bank->swap);
  chunk.insert(chunk.end(), head.begin(), head.end());
  chunk.insert(chunk.end(), bank->body, bank->body + bank->bodySize);
  return chunk;
}
