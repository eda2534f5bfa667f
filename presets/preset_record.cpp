#include "preset_record.h"

#include <cstring>

void setPresetRecordName(PresetRecord& record, const char* text) {
  std::memset(record.name, 0, sizeof record.name);
  if (!text) return;
  size_t length = strnlen(text, kPresetNameMaxChars);
  std::memcpy(record.name, text, length);
}

void copyPresetRecordName(const PresetRecord& record, char* out) {
  if (!out) return;
  size_t length = strnlen(record.name, kPresetNameMaxChars);
  std::memcpy(out, record.name, length);
  out[length] = 0;
}

void copyPresetRecordFullName(const PresetRecord& record, char* out) {
  if (!out) return;
  size_t length = strnlen(record.name, kPresetNameSize);
  std::memcpy(out, record.name, length);
  out[length] = 0;
}
