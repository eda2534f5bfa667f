/*
 * Writes and reads the stored program layout: a 41-byte header (unique ID, kind byte, nine 32-bit
 * fields) followed by records, each a 12-byte head (kind, body length, program index) and a body.
 * Writers build the bytes through ByteWriter. Readers first call openStoredBuffer, which picks the
 * byte order from the stored ID and bounds the payload; readPresetRecords or readBankRecords then
 * walk the records with nextRecord. The older record-less forms go through readOldRecords, with
 * value counts taken from the body size by oldPresetValueCount and oldBankValueCount.
 */
#include "presets/preset_buffer_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Appends fields in this machine's byte order, or reversed when it swaps.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out, bool swap = false) : out_(out), swap_(swap) {}
  void bytes(const void* data, size_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + count);
  }
  void zeros(size_t count) { out_.insert(out_.end(), count, 0); }
  void u8(uint8_t v) { out_.push_back(v); }
  void u32(uint32_t v) {
    // Only 32-bit fields are reversed; u8 and raw bytes go as they are, so name bytes keep their
    // order.
    if (swap_) v = swapped32(v);
    bytes(&v, sizeof v);
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  // The float's bit pattern travels as a u32, so swapping reverses its bytes exactly like an
  // integer's.
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }

 private:
  std::vector<uint8_t>& out_;
  bool swap_;
};

int32_t writtenParamCount(const ParamMask& leftOut) {
  return kNumParams - static_cast<int32_t>(leftOut.count());
}

// Payload bytes of one program: a name record and its parameter records.
int32_t programPayloadSize(const ParamMask& leftOut) {
  const int32_t head = static_cast<int32_t>(kRecordHeadSize);
  // A name record takes 12 + 156 = 168 bytes and each parameter record 12 + 20 = 32; with 10
  // parameters written, that is 168 + 320 = 488.
  return head + kNameBodySize + writtenParamCount(leftOut) * (head + kParamBodySize);
}

void writeProgramRecords(ByteWriter& w, const PresetRecord& program, int32_t index,
                         const ParamMask& leftOut) {
  w.i32(kNameRecord);
  w.i32(kNameBodySize);
  w.i32(index);
  w.bytes(program.name, kPresetNameSize);
  // The name fills the front of the 156-byte body and the rest is zero padding.
  w.zeros(kNameBodySize - kPresetNameSize);
  for (int32_t i = 0; i < kNumParams; ++i) {
    // A masked parameter gets no record at all, which is why the record count and payload size
    // subtract it.
    if (leftOut[static_cast<size_t>(i)]) continue;
    // Body layout: index (4), 8 zero bytes, value (4), 4 zero bytes, making kParamBodySize;
    // readParam reads the same offsets.
    w.i32(kParamRecord);
    w.i32(kParamBodySize);
    w.i32(index);
    w.u32(static_cast<uint32_t>(i));
    w.zeros(8);
    w.f32(program.values[i]);
    w.zeros(4);
  }
}

// One record: its head and a reader over exactly its body.
struct Record {
  int32_t kind = 0;
  int32_t program = 0;
  // The body is a reader of its own, so a record's reads cannot run into the next record, and
  // unread body bytes are passed over.
  ByteReader body{nullptr, 0};
};

bool nextRecord(ByteReader& payload, Record& record) {
  int32_t length = 0;
  if (!payload.i32(record.kind) || !payload.i32(length) || !payload.i32(record.program))
    return false;
  // The head is read in the writer's order: kind, body length, program index. take fails when
  // fewer than length bytes remain, so a record that overruns the payload is refused.
  return length >= 0 && payload.take(static_cast<size_t>(length), record.body);
}

// Reads a name field (24 bytes, NUL or not) into the program, which keeps
// what it can of the name.
bool readName(ByteReader& body, PresetRecord& program) {
  char field[kPresetNameSize];
  if (!body.bytes(field, kPresetNameSize)) return false;
  // The field is passed with its full size, so a name without a NUL is never read beyond its 24
  // bytes.
  setPresetRecordName(program, std::string_view(field, kPresetNameSize));
  return true;
}

// Reads a parameter body into the program.  Indices above 93 are skipped
// unchecked; any other value must lie in 0..1.
bool readParam(ByteReader& body, PresetRecord& program) {
  uint32_t index = 0;
  float value = 0.0f;
  // All 16 bytes are read before the index is checked, so even a skipped index needs a full body.
  if (!body.u32(index) || !body.skip(8) || !body.f32(value)) return false;
  if (index >= static_cast<uint32_t>(kNumParams)) return true;
  if (!isStoredValueValid(value)) return false;
  program.values[index] = value;
  return true;
}

}  // namespace

StoredOrder detectStoredOrder(uint32_t storedId, uint32_t ownId) {
  if (storedId == ownId) return StoredOrder::kNative;
  // Native is tested first, so an ID that reads the same byte-reversed is always taken as native.
  if (storedId == swapped32(ownId)) return StoredOrder::kSwapped;
  return StoredOrder::kForeign;
}

void byteSwapHeader(uint8_t* header) {
  for (size_t offset = kStoredHeadSize; offset < kPresetHeaderSize; offset += 4)
    mySwapBytes(header + offset);
}

std::vector<uint8_t> writePresetHeader(const PresetHeader& header, bool swap) {
  std::vector<uint8_t> out;
  out.reserve(kPresetHeaderSize);
  ByteWriter(out).u32(header.uniqueId);
  // The kind is a single byte, so swap has no effect on it; only the nine following fields turn.
  ByteWriter w(out, swap);
  w.u8(header.kind);
  w.i32(header.version);
  w.i32(header.paramCount);
  w.i32(header.recordCount);
  w.i32(header.currentProgram);
  w.i32(header.payloadLength);
  // The four reserved fields bring the header to 5 + 36 = 41 bytes.
  for (int32_t field : header.reserved) w.i32(field);
  return out;
}

std::vector<uint8_t> makePresetBuffer(const PresetRecord& program, uint32_t uniqueId,
                                      const ParamMask& leftOut) {
  const int32_t payload = programPayloadSize(leftOut);
  // One name record plus the written parameters; a preset always stores current program 0.
  std::vector<uint8_t> out = writePresetHeader(
      {uniqueId, kKindPreset, kBufferVersion, kNumParams, 1 + writtenParamCount(leftOut), 0,
       payload, {}});
  out.reserve(kPresetHeaderSize + static_cast<size_t>(payload));
  // Records are written in this machine's order; swap is used only when a header is written.
  ByteWriter w(out);
  writeProgramRecords(w, program, 0, leftOut);
  return out;
}

std::vector<uint8_t> makeBankBuffer(const PresetRecord* programs, int32_t currentProgram,
                                    uint32_t uniqueId, const ParamMask& leftOut) {
  // Every program uses the same mask, so the bank payload is the one-program size times
  // kNumPrograms.
  const int32_t payload = programPayloadSize(leftOut) * kNumPrograms;
  std::vector<uint8_t> out = writePresetHeader(
      {uniqueId, kKindBank, kBufferVersion, kNumParams,
       (1 + writtenParamCount(leftOut)) * kNumPrograms, currentProgram, payload, {}});
  out.reserve(kPresetHeaderSize + static_cast<size_t>(payload));
  ByteWriter w(out);
  // Each program's records carry p, which is how readBankRecords routes them back.
  for (int32_t p = 0; p < kNumPrograms; ++p) writeProgramRecords(w, programs[p], p, leftOut);
  return out;
}

bool readHeaderFields(ByteReader& reader, PresetHeader& header) {
  return reader.i32(header.version) && reader.i32(header.paramCount) &&
         reader.i32(header.recordCount) && reader.i32(header.currentProgram) &&
         reader.i32(header.payloadLength) && reader.i32(header.reserved[0]) &&
         reader.i32(header.reserved[1]) && reader.i32(header.reserved[2]) &&
         reader.i32(header.reserved[3]);
}

std::optional<StoredBuffer> openStoredBuffer(const uint8_t* data, size_t size, uint32_t ownId,
                                             bool invert) {
  if (!data || size < kStoredHeadSize) return std::nullopt;
  ByteReader head(data, size);
  uint32_t storedId = 0;
  uint8_t kind = 0;
  // With at least 5 bytes present these reads cannot fail; the ID is compared as read to decide
  // the order.
  head.u32(storedId);
  head.u8(kind);
  const StoredOrder order = detectStoredOrder(storedId, ownId);
  if (order == StoredOrder::kForeign) return std::nullopt;

  StoredBuffer out;
  out.kind = kind;
  // Swapped XOR invert: a native buffer loaded with invert set is read swapped, and a swapped one
  // with invert set is read native.
  out.swap = (order == StoredOrder::kSwapped) != invert;
  out.header.uniqueId = storedId;
  out.header.kind = kind;
  // Every other kind keeps complete true and gets the whole body after the 5-byte head; the caller
  // decides what the kind means.
  if (kind != kKindPreset && kind != kKindBank) {
    out.body = data + kStoredHeadSize;
    out.bodySize = size - kStoredHeadSize;
    return out;
  }
  ByteReader rest(data + kStoredHeadSize, size - kStoredHeadSize, out.swap);
  // Bytes after the 41-byte header, or 0 when the data is shorter. Example: 100 bytes leaves 59,
  // so a payloadLength of 60 marks the buffer incomplete; readHeaderFields also fails on data
  // under 41 bytes.
  const size_t afterHeader = size - std::min(size, kPresetHeaderSize);
  out.complete = readHeaderFields(rest, out.header) && out.header.payloadLength >= 0 &&
                 static_cast<size_t>(out.header.payloadLength) <= afterHeader;
  if (out.complete) {
    // Bytes past the announced payload are ignored.
    out.body = data + kPresetHeaderSize;
    out.bodySize = static_cast<size_t>(out.header.payloadLength);
  }
  return out;
}

bool readPresetRecords(ByteReader payload, int32_t recordCount, PresetRecord& program) {
  if (recordCount < 0) return false;
  // Record kinds other than name and parameter are passed over, since nextRecord has already
  // consumed their bodies; the program index is ignored here.
  for (int32_t r = 0; r < recordCount; ++r) {
    Record record;
    if (!nextRecord(payload, record)) return false;
    if (record.kind == kNameRecord) {
      if (!readName(record.body, program)) return false;
    } else if (record.kind == kParamRecord) {
      if (!readParam(record.body, program)) return false;
    }
  }
  return true;
}

bool readBankRecords(ByteReader payload, int32_t recordCount, ProgramStore& programs,
                     const PresetRecord& defaults, NamedPrograms& named) {
  if (recordCount < 0) return false;
  for (int32_t r = 0; r < recordCount; ++r) {
    Record record;
    if (!nextRecord(payload, record)) return false;
    // Records for a program outside 0..kNumPrograms-1 are skipped silently.
    if (record.program < 0 || record.program >= kNumPrograms) continue;
    PresetRecord& program = programs[static_cast<size_t>(record.program)];
    if (record.kind == kNameRecord) {
      // The reset means parameter records for a program only last if they come after its name
      // record.
      program = defaults;
      if (!readName(record.body, program)) return false;
      named.set(static_cast<size_t>(record.program));
    } else if (record.kind == kParamRecord) {
      if (!readParam(record.body, program)) return false;
    }
  }
  return true;
}

bool readOldRecords(ByteReader data, int64_t recordCount, int64_t valueCount,
                    const ParamMask& skip, PresetRecord* programs, int64_t programCount,
                    const PresetRecord& defaults) {
  if (valueCount < 0) return false;
  // Records are capped at programCount and values per record at kNumParams.
  const int64_t records = std::min(recordCount, programCount);
  const int64_t read = std::min<int64_t>(valueCount, kNumParams);
  for (int64_t p = 0; p < records; ++p) {
    // The previous record's floats beyond the 94 that are read.
    if (p > 0 && !data.skip(static_cast<size_t>(valueCount - read) * 4)) return false;
    PresetRecord& program = programs[p];
    program = defaults;
    if (!readName(data, program)) return false;
    for (int64_t i = 0; i < read; ++i) {
      float value = 0.0f;
      if (!data.f32(value)) return false;
      // A skipped value is still consumed, which keeps the reader aligned with the next value.
      if (skip[static_cast<size_t>(i)]) continue;
      if (!isStoredValueValid(value)) return false;
      program.values[i] = value;
    }
  }
  return true;
}

int64_t oldPresetValueCount(size_t bodySize) {
  const int64_t size = static_cast<int64_t>(bodySize);
  // Example: a 400-byte body gives (400 - 24) / 4 = 94; a body shorter than the name gives -1,
  // which readOldRecords refuses.
  return size < kPresetNameSize ? -1 : (size - kPresetNameSize) / 4;
}

int64_t oldBankValueCount(size_t bodySize) {
  const int64_t record = static_cast<int64_t>(bodySize) / kNumPrograms;
  // The body is divided among the programs first and any remainder is dropped; 8400 bytes give a
  // record of 400, hence 94 values.
  return record < kPresetNameSize ? -1 : (record - kPresetNameSize) / 4;
}
