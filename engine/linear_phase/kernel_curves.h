// The overall response curves of a linear-phase kernel: its 65536-point
// spectrum, read at the plot points between two bins.
#pragma once

#include <cstdint>

#include "dsp/fft/fft_types.h"
#include "engine/linear_phase/bin_tables.h"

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
