// The stored form of programs: one serialised layout for a single program
// (preset buffer) or all 21 (bank buffer), the body of preset and bank
// files, of the default and memory values in the preferences and of the
// host's chunk.  Two older forms are still read.
//
// Fields are written in this machine's byte order; a reader accepts either
// order, told apart by the stored unique ID.  Readers here never touch the
// store: they fill a staging copy and answer false for anything malformed
// or out of range, so that the caller applies only a buffer read whole.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "presets/byte_reader.h"
#include "presets/preset_record.h"

// newpresetheader: 41 packed bytes.
inline constexpr size_t kPresetHeaderSize = 41;
// The 5 bytes every stored form starts with: unique ID and kind.
inline constexpr size_t kStoredHeadSize = 5;
inline constexpr size_t kRecordHeadSize = 12;
inline constexpr int32_t kNameBodySize = 156;
inline constexpr int32_t kParamBodySize = 20;
inline constexpr int32_t kBufferVersion = 0x02000000;

enum BufferKind : uint8_t {
  kKindMidiMap = 12,
  kKindOldPreset = 33,
  kKindPreset = 34,
  kKindOldBank = 55,
  kKindBank = 56,
};

enum RecordKind : int32_t { kNameRecord = 0, kParamRecord = 1, kMidiRecord = 2 };

struct PresetHeader {
  uint32_t uniqueId = 0;
  uint8_t kind = 0;
  int32_t version = kBufferVersion;
  int32_t paramCount = kNumParams;
  int32_t recordCount = 0;
  int32_t currentProgram = 0;
  int32_t payloadLength = 0;
  int32_t reserved[4] = {};
};

// Bit i set: parameter i is left out (writers) or passed over (old readers).
using ParamMask = std::bitset<kNumParams>;
using ProgramStore = std::array<PresetRecord, kNumPrograms>;
// Bit p set: program p took a name from the buffer.
using NamedPrograms = std::bitset<kNumPrograms>;

// A stored value must lie in 0..1; NaN does not.
inline bool isStoredValueValid(float v) { return v >= 0.0f && v <= 1.0f; }

// --- byte order ---------------------------------------------------------------
enum class StoredOrder { kNative, kSwapped, kForeign };
// Native when the stored ID is ours, swapped when it is ours byte-reversed.
StoredOrder detectStoredOrder(uint32_t storedId, uint32_t ownId);
// Reverses, in place, the nine 32-bit fields from offset 5 to 40 of a
// 41-byte header (not the unique ID).
void byteSwapHeader(uint8_t* header);

// --- writers --------------------------------------------------------------------
// The 41 header bytes of the fields given.  The unique ID goes as it is
// (a header read in the other order keeps its reversed ID); the other
// fields are reversed when swap is set.
std::vector<uint8_t> writePresetHeader(const PresetHeader& header, bool swap = false);
std::vector<uint8_t> makePresetBuffer(const PresetRecord& program, uint32_t uniqueId,
                                      const ParamMask& leftOut);
std::vector<uint8_t> makeBankBuffer(const PresetRecord* programs, int32_t currentProgram,
                                    uint32_t uniqueId, const ParamMask& leftOut);

// --- readers --------------------------------------------------------------------
// Reads the 36 header bytes after the 5-byte head in the reader's order.
bool readHeaderFields(ByteReader& reader, PresetHeader& header);

// A stored buffer of this plug-in, opened: its kind, its byte order and, for
// kinds 34 and 56, the header and exactly the payload it announces; for the
// old kinds 33 and 55 the body is everything after the 5-byte head.
struct StoredBuffer {
  uint8_t kind = 0;
  bool swap = false;
  // False when a kind 34 or 56 header or its payload does not fit the data.
  bool complete = true;
  PresetHeader header;
  const uint8_t* body = nullptr;
  size_t bodySize = 0;
};
// Nothing for data of 4 bytes or less and for data of another plug-in.
// invert turns the byte-order decision round (a load marked endian-reversed).
std::optional<StoredBuffer> openStoredBuffer(const uint8_t* data, size_t size, uint32_t ownId,
                                             bool invert);

// The records of a preset payload onto one program, already reset to the
// default record.  False for a negative record count, a record that does not
// fit, or a value outside 0..1.
bool readPresetRecords(ByteReader payload, int32_t recordCount, PresetRecord& program);
// The records of a bank payload onto the programs they name; a name record
// first resets its program to defaults.  Same refusals as above.
bool readBankRecords(ByteReader payload, int32_t recordCount, ProgramStore& programs,
                     const PresetRecord& defaults, NamedPrograms& named);

// Old forms: records of a 24-byte name and valueCount floats, 24 +
// 4·valueCount bytes apart, onto programs 0 upward (at most programCount of
// them), each reset to defaults first.  Values at skipped indices are passed
// over unchecked.  False when a record does not fit or a value is outside 0..1.
bool readOldRecords(ByteReader data, int64_t recordCount, int64_t valueCount,
                    const ParamMask& skip, PresetRecord* programs, int64_t programCount,
                    const PresetRecord& defaults);
// Value count of an old preset body (after the 5-byte head): (size - 24)/4;
// of an old bank body: (size/21 - 24)/4.  Negative when too short.
int64_t oldPresetValueCount(size_t bodySize);
int64_t oldBankValueCount(size_t bodySize);
