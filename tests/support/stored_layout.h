// Offsets in a preset or bank buffer as the tests write them, and a
// byte-order flip done the long way: every 32-bit field of the layout
// reversed, name bytes left alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace stored {

inline constexpr size_t kHeader = 41;
inline constexpr size_t kNameRecord = 12 + 156;
inline constexpr size_t kParamRecord = 12 + 20;
inline constexpr size_t kProgramRecords = kNameRecord + 85 * kParamRecord;

// Offset of the value of parameter i (0..84) of program p.
inline size_t valueOffset(int p, int i) {
  return kHeader + static_cast<size_t>(p) * kProgramRecords + kNameRecord +
         static_cast<size_t>(i) * kParamRecord + 12 + 12;
}
inline size_t nameOffset(int p) {
  return kHeader + static_cast<size_t>(p) * kProgramRecords + 12;
}

inline void reverse32(std::vector<uint8_t>& bytes, size_t offset) {
  std::swap(bytes[offset], bytes[offset + 3]);
  std::swap(bytes[offset + 1], bytes[offset + 2]);
}

inline void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}
inline void putFloat(std::vector<uint8_t>& bytes, size_t offset, float v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}

// Reverses the buffer that starts at `start` (a preset or bank buffer).
inline void reverseBuffer(std::vector<uint8_t>& bytes, size_t start = 0) {
  reverse32(bytes, start);
  for (size_t o = start + 5; o < start + kHeader; o += 4) reverse32(bytes, o);
  size_t at = start + kHeader;
  while (at < bytes.size()) {
    uint32_t kind = 0;
    std::memcpy(&kind, bytes.data() + at, 4);
    for (int f = 0; f < 3; ++f) reverse32(bytes, at + 4 * f);
    if (kind == 1)
      for (int f = 0; f < 5; ++f) reverse32(bytes, at + 12 + 4 * f);
    at += kind == 0 ? kNameRecord : kParamRecord;
  }
}

// Reverses a bank chunk: its version word, its ID and the bank buffer.
inline void reverseChunk(std::vector<uint8_t>& bytes) {
  reverse32(bytes, 0);
  reverse32(bytes, 4);
  reverseBuffer(bytes, 8);
}

// Records of the old forms: a 24-byte name ("<prefix> <p>") and `values`
// floats each.
using OldValue = std::function<float(int program, int index)>;
inline void appendOldRecords(std::vector<uint8_t>& bytes, const char* prefix, int records,
                             int values, const OldValue& value) {
  for (int p = 0; p < records; ++p) {
    char name[24] = {};
    std::snprintf(name, sizeof name, "%s %d", prefix, p);
    bytes.insert(bytes.end(), name, name + 24);
    for (int i = 0; i < values; ++i) {
      const float v = value(p, i);
      const uint8_t* raw = reinterpret_cast<const uint8_t*>(&v);
      bytes.insert(bytes.end(), raw, raw + 4);
    }
  }
}

// An old preset (kind 33) or old bank (kind 55): ID, kind, records.
inline std::vector<uint8_t> oldBuffer(uint32_t id, uint8_t kind, int records, int values,
                                      const OldValue& value) {
  std::vector<uint8_t> b(5);
  std::memcpy(b.data(), &id, 4);
  b[4] = kind;
  appendOldRecords(b, "Old", records, values, value);
  return b;
}

// A version-1 chunk: version, ID, record count, current program, four
// unused fields, records.
inline std::vector<uint8_t> oldChunk(uint32_t id, int32_t records, uint32_t current, int values,
                                     const OldValue& value) {
  std::vector<uint8_t> b(32, 0);
  put32(b, 0, 0x01000000);
  put32(b, 4, id);
  put32(b, 8, static_cast<uint32_t>(records));
  put32(b, 12, current);
  appendOldRecords(b, "Chunk", records, values, value);
  return b;
}

}  // namespace stored
