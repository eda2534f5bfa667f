/*
 * Builds the plot-point bin tables once, on first use, and hands out the one for an internal
 * rate's group.
 */
#include "engine/linear_phase/bin_tables.h"

#include <cmath>
#include <vector>

#include "dsp/fft/fft.h"

namespace {

struct AllTables {
  BinTable group[4];

  AllTables() {
    // Position of each bin 1 … 32767 in the scrambled real spectrum.
    std::vector<uint64_t> position(kCurveTransformSize / 2, 0);
    // fftfreq_r gives the bin held at each even position; a bin in the upper half is folded to its
    // mirror below half the size.
    for (unsigned p = 2; p < kCurveTransformSize; p += 2) {
      const unsigned f = fftfreq_r(p, kCurveTransformSize);
      position[f < kCurveTransformSize / 2 ? f : kCurveTransformSize - f] = p;
    }
    const double rates[4] = {44100.0, 48000.0, 88200.0, 96000.0};
    for (int g = 0; g < 4; ++g) {
      BinTable& t = group[g];
      t.rate = rates[g];
      for (int k = 0; k < kPlotPoints; ++k) {
        // Example: k = 0 at 48 kHz gives x = 20·65536/48000 ≈ 27.31, so bins 27 and 28, with
        // weight ≈ 0.31 on bin 28.
        const double x = 20.0 * std::pow(1000.0, k / 453.0) * kCurveTransformSize / rates[g];
        const double j = std::floor(x);
        const auto bin = static_cast<size_t>(j);
        t.a[k] = position[bin];
        t.b[k] = position[bin + 1];
        t.w[k] = static_cast<float>(x - j);
      }
    }
  }
};

}  // namespace

const BinTable& binTableFor(double internalRate) {
  static const AllTables tables;
  const int g = internalRate == 48000.0 ? 1
                : internalRate == 88200.0 ? 2
                : internalRate == 96000.0 ? 3
                                          : 0;
  return tables.group[g];
}
