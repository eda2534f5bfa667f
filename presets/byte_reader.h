// A bounded cursor over bytes that came from outside (chunks, files,
// preference values).  Every read checks the bytes that are left first; a
// read that does not fit reads nothing and answers false.  32-bit fields are
// read in the stored byte order: reversed when the reader swaps.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/byte_swap.h"

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size, bool swap = false)
      : data_(size ? data : nullptr), size_(data ? size : 0), swap_(swap) {}

  size_t remaining() const { return size_ - pos_; }
  bool swaps() const { return swap_; }

  bool skip(size_t count) {
    if (count > remaining()) return false;
    pos_ += count;
    return true;
  }
  bool bytes(void* out, size_t count) {
    if (count > remaining()) return false;
    if (count) std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  bool u8(uint8_t& value) { return bytes(&value, 1); }
  bool u32(uint32_t& value) {
    if (!bytes(&value, sizeof value)) return false;
    if (swap_) value = swapped32(value);
    return true;
  }
  bool i32(int32_t& value) {
    uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }
  bool f32(float& value) {
    uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }
  // Hands out the next count bytes as a reader of their own (same byte
  // order) and moves past them.
  bool take(size_t count, ByteReader& part) {
    if (count > remaining()) return false;
    part = ByteReader(data_ + pos_, count, swap_);
    pos_ += count;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool swap_;
};
