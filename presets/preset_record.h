// One stored program: a 24-byte NUL-padded name and 94 normalized values.
#pragma once

#include <cstdint>

inline constexpr int kNumPrograms = 21;
inline constexpr int kNumParams = 94;
inline constexpr int kPresetNameSize = 24;
// Names this system writes keep a NUL within the field; names read from files
// may fill all 24 bytes.
inline constexpr int kPresetNameMaxChars = kPresetNameSize - 1;

struct PresetRecord {
  char name[kPresetNameSize];
  float values[kNumParams];
};
static_assert(sizeof(PresetRecord) == 400);

// Stores text (NUL-terminated) as the record's name: at most 23 bytes,
// fewer where the 23rd would split a UTF-8 character, NUL-padded.
void setPresetRecordName(PresetRecord& record, const char* text);
// Copies the record's name into out (at least 24 bytes): at most 23
// characters and a NUL, whatever the field holds.
void copyPresetRecordName(const PresetRecord& record, char* out);
// The whole name field as text, as the preset bar shows it: up to 24
// characters and a NUL (out holds at least 25 bytes).
inline constexpr int kPresetNameTextSize = kPresetNameSize + 1;
void copyPresetRecordFullName(const PresetRecord& record, char* out);

// Host automation may write a program's values, and the window or a host
// thread its name, while another thread copies the program (a chunk, a
// file): names and copies go byte by byte and value by value, each
// atomically.
PresetRecord loadPresetRecord(const PresetRecord& record);
void storePresetRecord(PresetRecord& target, const PresetRecord& source);
