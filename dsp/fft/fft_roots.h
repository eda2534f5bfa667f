// Root tables of the split-radix passes.
//
// The table of an N-point pass holds e^(2πik/N) = (cos 2πk/N, sin 2πk/N) at
// entry k−1.  Up to N = 512 it covers a quarter circle without its end points
// (k = 1 … N/4−1); from N = 1024 on only the first eighth (k = 1 … N/8−1), the
// passes taking the second eighth from the first with the components swapped.
// The two-lane tables hold the same values with each component in both lanes.
//
// All tables are computed together on first use and never change afterwards.
#pragma once

#include <type_traits>

#include "dsp/fft/fft_types.h"

namespace fft_detail {

constexpr bool is_power_of_two(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }

// Number of entries in the table of the n-point passes.
constexpr unsigned root_count(unsigned n) { return n <= 512 ? n / 4 - 1 : n / 8 - 1; }

// Where the table of the n-point passes starts; tables are stored from 16 up.
constexpr unsigned root_offset(unsigned n) {
  unsigned offset = 0;
  for (unsigned m = 16; m < n; m *= 2) offset += root_count(m);
  return offset;
}

constexpr unsigned kLargestRootTable = 65536;
constexpr unsigned kRootEntries = root_offset(kLargestRootTable * 2);

struct RootTables {
  complex8 scalar[kRootEntries];
  complex8SSE lanes[kRootEntries];

  RootTables();

  template <typename C>
  const C* table(unsigned n) const {
    if constexpr (std::is_same_v<C, complex8SSE>) {
      return lanes + root_offset(n);
    } else {
      return scalar + root_offset(n);
    }
  }
};

// The one set of tables, computed on the first call (thread-safe).
const RootTables& root_tables();

}  // namespace fft_detail

// The table of the N-point passes; root_count(N) entries.
template <unsigned N>
const complex8* fftc8_roots() {
  static_assert(N >= 16 && N <= fft_detail::kLargestRootTable && fft_detail::is_power_of_two(N));
  return fft_detail::root_tables().table<complex8>(N);
}

// The same table with each component broadcast to both lanes.
template <unsigned N>
const complex8SSE* fftc8SSE_roots() {
  static_assert(N >= 16 && N <= fft_detail::kLargestRootTable && fft_detail::is_power_of_two(N));
  return fft_detail::root_tables().table<complex8SSE>(N);
}
