/*
 * Builds, for each of six rate groups, the sine and cosine of w = 2πf/rate and of 2w at 453 plot
 * points that step from 20 Hz by the ratio s, all in one block of four rows per group, and hands
 * out pointers into it. plotPointFrequency repeats the constructor's multiplications one by one,
 * so its frequencies match the table's.
 */
#include "engine/twiddles.h"

#include <cmath>

namespace {

// s = 1000^(1/453), the exponent and the power both in single precision.
double plotRatio() {
  const float exponent = 1.0f / 453.0f;
  return static_cast<double>(std::pow(1000.0f, exponent));
}

}  // namespace

int twiddleGroupFor(float r) {
  if (r < 45000.0f) return 0;
  if (r < 50000.0f) return 1;
  if (r < 90000.0f) return 2;
  if (r < 100000.0f) return 3;
  if (r < 190000.0f) return 4;
  return 5;
}

double plotPointFrequency(int k) {
  const double s = plotRatio();
  double f = 20.0;
  for (int i = 0; i < k; ++i) f *= s;
  return f;
}

TwiddleTables::TwiddleTables() : data(new double[kRateGroups * 4 * kPlotPoints]) {
  const double s = plotRatio();
  double f = 20.0;
  for (int k = 0; k < kPlotPoints; ++k) {
    const double a = 6.283185307179586 * f;
    const double b = 12.566370614359172 * f;
    for (int g = 0; g < kRateGroups; ++g) {
      // Group g's rows start at g·4·453, in the order sin w, cos w, sin 2w, cos 2w, which is the
      // order group() hands out.
      double* base = data.get() + g * 4 * kPlotPoints;
      const double w = a / kRateGroupRates[g];
      const double v = b / kRateGroupRates[g];
      base[k] = std::sin(w);
      base[kPlotPoints + k] = std::cos(w);
      base[2 * kPlotPoints + k] = std::sin(v);
      base[3 * kPlotPoints + k] = std::cos(v);
    }
    f *= s;
  }
}

TwiddleSet TwiddleTables::group(int g) const {
  const double* base = data.get() + g * 4 * kPlotPoints;
  return {base, base + kPlotPoints, base + 2 * kPlotPoints, base + 3 * kPlotPoints};
}
