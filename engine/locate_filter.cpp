/*
 * Maps the hunting Q and gain by powers, then scales the band-pass b0, alpha/(1+alpha), by the
 * peak gain.
 */
#include "engine/locate_filter.h"

#include <algorithm>

double locateQ(float q) { return std::pow(20.0, 0.5 * static_cast<double>(q) + 0.5); }

double locatePeakGain(float g) { return std::pow(2.0, 4.0 * static_cast<double>(g)); }

LocateCoefficients designLocateFilter(double f, double fs, float q, float g) {
  const double w = 6.283185307179586 * std::min(f, 0.49 * fs) / fs;
  const double alpha = std::sin(w) / (2.0 * locateQ(q));
  const double b0 = locatePeakGain(g) * alpha / (1.0 + alpha);
  const double a1 = -2.0 * std::cos(w) / (1.0 + alpha);
  const double a2 = (1.0 - alpha) / (1.0 + alpha);
  auto guard = [](double x) { return (x + 1e-30) - 1e-30; };
  // b2 is −b0 with the same adding and taking away of 1e-30.
  return {guard(a1), guard(a2), guard(b0), (1e-30 - b0) - 1e-30};
}
