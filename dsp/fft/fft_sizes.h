// The transform sizes of each family, as lists that expand a macro once per
// size.  Declarations, definitions and tests all walk the same lists.
#pragma once

#define VELORA_FFT_SIZES_4_TO_8192(X) \
  X(4) X(8) X(16) X(32) X(64) X(128) X(256) X(512) X(1024) X(2048) X(4096) X(8192)
#define VELORA_FFT_SIZES_4_TO_16384(X) VELORA_FFT_SIZES_4_TO_8192(X) X(16384)
#define VELORA_FFT_SIZES_4_TO_32768(X) VELORA_FFT_SIZES_4_TO_16384(X) X(32768)
#define VELORA_FFT_SIZES_4_TO_65536(X) VELORA_FFT_SIZES_4_TO_32768(X) X(65536)

#define VELORA_FFT_SIZES_2_TO_8192(X) X(2) VELORA_FFT_SIZES_4_TO_8192(X)
#define VELORA_FFT_SIZES_2_TO_16384(X) X(2) VELORA_FFT_SIZES_4_TO_16384(X)
#define VELORA_FFT_SIZES_2_TO_32768(X) X(2) VELORA_FFT_SIZES_4_TO_32768(X)
#define VELORA_FFT_SIZES_2_TO_65536(X) X(2) VELORA_FFT_SIZES_4_TO_65536(X)

// Sizes that have a root table.
#define VELORA_FFT_ROOT_SIZES(X) \
  X(16) X(32) X(64) X(128) X(256) X(512) X(1024) X(2048) X(4096) X(8192) X(16384) X(32768) X(65536)
