#include "presets/preset_record.h"

#include <atomic>

#include "platform/utf8_text.h"

namespace {

// The window and host threads read and write names at the same time (a
// rename while the host saves its session): a name goes byte by byte, each
// atomically, as the values do.
char loadByte(const char& c) {
  return std::atomic_ref<char>(const_cast<char&>(c)).load(std::memory_order_relaxed);
}
void storeByte(char& c, char value) {
  std::atomic_ref<char>(c).store(value, std::memory_order_relaxed);
}

// The name up to its first NUL, at most `limit` characters, and a NUL.
void copyName(const PresetRecord& record, size_t limit, char* out) {
  size_t length = 0;
  for (; length < limit; ++length) {
    const char c = loadByte(record.name[length]);
    if (c == 0) break;
    out[length] = c;
  }
  out[length] = 0;
}

}  // namespace

void setPresetRecordName(PresetRecord& record, const char* text) {
  const size_t length = utf8CutLengthOfString(text, kPresetNameMaxChars);
  for (size_t i = 0; i < sizeof record.name; ++i)
    storeByte(record.name[i], i < length ? text[i] : '\0');
}

void copyPresetRecordName(const PresetRecord& record, char* out) {
  if (out) copyName(record, kPresetNameMaxChars, out);
}

void copyPresetRecordFullName(const PresetRecord& record, char* out) {
  if (out) copyName(record, kPresetNameSize, out);
}

PresetRecord loadPresetRecord(const PresetRecord& record) {
  PresetRecord copy;
  for (size_t i = 0; i < sizeof copy.name; ++i) copy.name[i] = loadByte(record.name[i]);
  for (int i = 0; i < kNumParams; ++i)
    copy.values[i] = std::atomic_ref<float>(const_cast<float&>(record.values[i]))
                         .load(std::memory_order_relaxed);
  return copy;
}

void storePresetRecord(PresetRecord& target, const PresetRecord& source) {
  for (size_t i = 0; i < sizeof target.name; ++i) storeByte(target.name[i], source.name[i]);
  for (int i = 0; i < kNumParams; ++i)
    std::atomic_ref<float>(target.values[i]).store(source.values[i], std::memory_order_relaxed);
}
