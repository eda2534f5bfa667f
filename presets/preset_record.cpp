#include "presets/preset_record.h"

#include <atomic>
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

PresetRecord loadPresetRecord(const PresetRecord& record) {
  PresetRecord copy;
  std::memcpy(copy.name, record.name, sizeof copy.name);
  for (int i = 0; i < kNumParams; ++i)
    copy.values[i] = std::atomic_ref<float>(const_cast<float&>(record.values[i]))
                         .load(std::memory_order_relaxed);
  return copy;
}

void storePresetRecord(PresetRecord& target, const PresetRecord& source) {
  std::memcpy(target.name, source.name, sizeof target.name);
  for (int i = 0; i < kNumParams; ++i)
    std::atomic_ref<float>(target.values[i]).store(source.values[i], std::memory_order_relaxed);
}
