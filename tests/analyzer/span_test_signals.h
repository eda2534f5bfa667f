// Signals and readouts shared by the analyzer tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "dsp/analyzer/span_analyzer.h"

using Bins = std::array<float, SPAN::kBands>;

inline Bins readBins(SPAN& span) {
  Bins bins{};
  span.getBins(bins.data());
  return bins;
}

// Centre of output band i (0 = 20 kHz ... 30 = 20 Hz).
inline double bandCentre(int i) { return 1000.0 * std::pow(2.0, (13.0 - i) / 3.0); }

// A sine of the given peak amplitude, continuing its phase across calls.
class Sine {
 public:
  Sine(double hz, double fs, double amplitude = 1.0)
      : step_(2.0 * std::numbers::pi * hz / fs), amplitude_(amplitude) {}
  float next() {
    const double x = amplitude_ * std::sin(phase_);
    phase_ = std::fmod(phase_ + step_, 2.0 * std::numbers::pi);
    return static_cast<float>(x);
  }
  template <class Run>
  void feed(long samples, Run run) {
    for (long n = 0; n < samples; ++n) run(next());
  }
  void feed(SPAN& span, long samples) {
    feed(samples, [&](float x) { span.run(x); });
  }

 private:
  double step_;
  double amplitude_;
  double phase_ = 0.0;
};

// Deterministic white noise in -1..1.
class Noise {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(static_cast<double>(state_ >> 11) * 0x1.0p-52 - 1.0);
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Each band's lowest and highest reading over a stretch of input.
struct BinRange {
  Bins low;
  Bins high;
  BinRange() {
    low.fill(1e9f);
    high.fill(-1e9f);
  }
  void add(const Bins& bins) {
    for (int i = 0; i < SPAN::kBands; ++i) {
      low[i] = std::min(low[i], bins[i]);
      high[i] = std::max(high[i], bins[i]);
    }
  }
  float mid(int i) const { return 0.5f * (low[i] + high[i]); }
};
