// Response of the analyzer's decimator tables, evaluated directly.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/analyzer/decimator_tables.h"

// |H| in dB of a three-section decimator at f (a fraction of its rate).
inline double decimatorDb(const float* b, const float* a, const float* g, double f) {
  const std::complex<double> zinv = std::polar(1.0, -2.0 * std::numbers::pi * f);
  std::complex<double> h = 1.0;
  for (int s = 0; s < 3; ++s) {
    const float* bs = b + 3 * s;
    const float* as = a + 3 * s;
    h *= double{g[s]} * (double{bs[0]} + double{bs[1]} * zinv + double{bs[2]} * zinv * zinv) /
         (double{as[0]} + double{as[1]} * zinv + double{as[2]} * zinv * zinv);
  }
  return 20.0 * std::log10(std::abs(h));
}

// Gain in dB that the decimators ahead of output band `band` give a tone of
// hz: none for the top bank, stages 0..k-1 for octave stage k, all five for
// the bottom bank.
inline double decimatorPathDb(int band, int order, double hz, double fs) {
  using namespace analyzer;
  const int stages = band < 8 ? 0 : band < 23 ? (band - 8) / 3 : 5;
  double db = 0.0;
  for (int k = 0; k < stages; ++k) {
    const double f = hz * std::pow(2.0, k) / fs;
    db += order == 2 ? decimatorDb(fAAB_2, fAAA_2, fAAG_2, f)
                     : decimatorDb(fAAB_6, fAAA_6, fAAG_6, f);
  }
  return db;
}
