// One stored program: a 24-byte NUL-padded name and 94 normalized values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kNumPrograms = 21;
inline constexpr int kNumParams = 94;
inline constexpr int kPresetNameSize = 24;
// Names keep a NUL within the field: one that fills all 24 bytes in a
// stored buffer is cut as it is read.
inline constexpr int kPresetNameMaxChars = kPresetNameSize - 1;

struct PresetRecord {
  char name[kPresetNameSize];
  float values[kNumParams];
};
static_assert(sizeof(PresetRecord) == 400);

// The part of a name a program keeps: its bytes up to the first NUL, at
// most 23, fewer where the 23rd would split a UTF-8 character (bytes that
// are no UTF-8 are cut where the limit falls).  A name is cut once, where
// it enters the store (a host, the name field, a stored buffer); from then
// on it is shown, read and written back as it is.
std::string presetNameOf(std::string_view bytes);
// The same for a NUL-terminated text (null: empty), read no further than
// the cut needs.
std::string presetNameOf(const char* text);

// Stores the part of name a program keeps as the record's name, NUL-padded.
void setPresetRecordName(PresetRecord& record, std::string_view name);
inline void setPresetRecordName(PresetRecord& record, const char* text) {
  setPresetRecordName(record, presetNameOf(text));
}
// Copies the record's name into out (at least 24 bytes): at most 23
// characters and a NUL, whatever the field holds.
void copyPresetRecordName(const PresetRecord& record, char* out);

// Host automation may write a program's values, and the window or a host
// thread its name, while another thread copies the program (a chunk, a
// file): names and copies go byte by byte and value by value, each
// atomically.
PresetRecord loadPresetRecord(const PresetRecord& record);
void storePresetRecord(PresetRecord& target, const PresetRecord& source);
