#pragma once

#include <cstdint>
#include <cstring>

// Reverses the four bytes of the 32-bit word at p, in place.
inline void mySwapBytes(void* p) {
  unsigned char* b = static_cast<unsigned char*>(p);
  unsigned char t0 = b[0], t1 = b[1];
  b[0] = b[3];
  b[1] = b[2];
  b[2] = t1;
  b[3] = t0;
}

inline uint32_t swapped32(uint32_t v) { return __builtin_bswap32(v); }
