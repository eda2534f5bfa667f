#include "dsp/fft/fft_roots.h"

#include <cmath>
#include <numbers>

namespace fft_detail {

RootTables::RootTables() {
  for (unsigned n = 16; n <= kLargestRootTable; n *= 2) {
    complex8* s = scalar + root_offset(n);
    complex8SSE* v = lanes + root_offset(n);
    // 2π/n is exact (a power-of-two scaling), so each angle is rounded once.
    const double step = 2.0 * std::numbers::pi / n;
    for (unsigned k = 1; k <= root_count(n); ++k) {
      const double angle = step * k;
      s[k - 1] = {std::cos(angle), std::sin(angle)};
      v[k - 1] = {double2(s[k - 1].re), double2(s[k - 1].im)};
    }
  }
}

const RootTables& root_tables() {
  static const RootTables tables;
  return tables;
}

}  // namespace fft_detail
