// The arithmetic of the response curves and the auto-zoom, on plain values.
#pragma once

#include <cstdint>

#include "engine/band_design.h"
#include "engine/bin_tables.h"
#include "dsp/fft/fft_types.h"
#include "engine/parameter_index.h"
#include "engine/twiddles.h"

// Curve values never go below this (a zero numerator, a silent bin) and
// never turn into NaN, so the plot and the auto-zoom always see numbers.
inline constexpr float kCurveFloorDb = -300.0f;
inline constexpr float kCurveCeilingDb = 300.0f;
float finiteCurveDb(float db);

// 20·log10 of the squared magnitude of one section at a plot point: the
// gain of the band's two identical sections.  The ratio in double, the
// logarithm and the product in single precision.
float sectionCurveDb(const BiquadCoefficients& c, double cosW, double sinW, double cos2W,
                     double sin2W);

// 10·log10 of the power between two bins, (1 − w)·Pa + w·Pb.
float powerCurveDb(double powerA, double powerB, float w);

// The 65536-point spectrum of a time-domain kernel of 2N values (the
// interleaved-halves layout of 2N points), in `scratch` (65536 values).
template <typename T>
void kernelCurveSpectrum(T* scratch, const T* kernel, int64_t windowSize);

// The curve of one lane of such a spectrum at the plot points of a table.
template <typename T, typename Lane>
void curveFromSpectrum(const T* spectrum, const BinTable& bins, Lane lane, float* curve) {
  for (int k = 0; k < kPlotPoints; ++k) {
    const T* a = spectrum + bins.a[k];
    const T* b = spectrum + bins.b[k];
    const T pa = a[0] * a[0] + a[1] * a[1];
    const T pb = b[0] * b[0] + b[1] * b[1];
    curve[k] = powerCurveDb(lane(pa), lane(pb), bins.w[k]);
  }
}

// The plot range parameter (70) that frames the curves: from m, the largest
// of the gain bands' |values|, the signed set sums and |sums of gain bands|,
// z = (log2(1.1·m/6) − 2)/(−3) limited to 0 … 1 (1 when m is 0).
float autoZoomValue(const float (&band)[kNumBandSets][kNumBands][kPlotPoints],
                    const int64_t (&typeSteps)[kNumBandSets][kNumBands]);
