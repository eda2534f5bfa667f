/*
 * Keeps program names and values readable while other threads write them. Names are cut once to at
 * most 23 bytes on a UTF-8 boundary. Names are then copied byte by byte and values value by value,
 * each through a relaxed atomic_ref. A copied record may therefore mix old and new elements, but
 * no single byte or float is torn.
 */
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

}  // namespace

std::string presetNameOf(std::string_view bytes) {
  // The cut at the first NUL comes before the UTF-8 limit, so bytes after a NUL never count.
  bytes = bytes.substr(0, bytes.find('\0'));
  return std::string(bytes.substr(0, utf8CutLength(bytes, kPresetNameMaxChars)));
}

std::string presetNameOf(const char* text) {
  if (!text) return {};
  return std::string(text, utf8CutLengthOfString(text, kPresetNameMaxChars));
}

void setPresetRecordName(PresetRecord& record, std::string_view name) {
  const std::string kept = presetNameOf(name);
  // All 24 bytes are written, so the padding NULs clear what a longer earlier name left behind.
  for (size_t i = 0; i < sizeof record.name; ++i)
    storeByte(record.name[i], i < kept.size() ? kept[i] : '\0');
}

void copyPresetRecordName(const PresetRecord& record, char* out) {
  if (!out) return;
  size_t length = 0;
  // The loop stops at 23 bytes, so the NUL lands at index 23 at most and fits the 24-byte out.
  for (; length < static_cast<size_t>(kPresetNameMaxChars); ++length) {
    const char c = loadByte(record.name[length]);
    if (c == 0) break;
    out[length] = c;
  }
  out[length] = 0;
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
  // Every name byte is copied, padding included, so the target's name field becomes exactly the
  // source's.
  for (size_t i = 0; i < sizeof target.name; ++i) storeByte(target.name[i], source.name[i]);
  for (int i = 0; i < kNumParams; ++i)
    std::atomic_ref<float>(target.values[i]).store(source.values[i], std::memory_order_relaxed);
}
