// Response curves and auto-zoom.  The curves are written under the
// coefficient lock; the plot reads them in place.
#include <cstring>

#include "engine/curve_math.h"
#include "engine/plugin.h"

namespace {

constexpr uint32_t kLockWaitMs = 5000;

}  // namespace

// Every band of both sets, whatever the argument.
void Plugin::calcResponseBand(int /*band*/) {
  if (isLoadingPreset()) return;
  XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
  if (!coefficients) return;
  const TwiddleSet t = twiddles.current();
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) {
      const BiquadCoefficients c = coef.section(set, b);
      float* curve = curves.band[set][b];
      for (int k = 0; k < kPlotPoints; ++k)
        curve[k] = sectionCurveDb(c, t.cosW[k], t.sinW[k], t.cos2W[k], t.sin2W[k]);
    }
}

namespace {

void sumBandCurves(ResponseCurves& curves) {
  for (int set = 0; set < kNumBandSets; ++set)
    for (int k = 0; k < kPlotPoints; ++k) {
      float sum = 0.0f;
      for (int b = 0; b < kNumBands; ++b) sum += curves.band[set][b][k];
      curves.overall[set][k] = sum;
    }
}

}  // namespace

void Plugin::calcResponseOverallSSE2(const double2* kernel) {
  if (isLoadingPreset()) return;
  if (state[kLinPhase].s() == 0) return sumBandCurves(curves);
  if (!kernel) return;
  double2* spectrum = responseScratch.data();
  kernelCurveSpectrum(spectrum, kernel, windowSize.load());
  const BinTable& bins = binTableFor(calcInternalSampleRate());
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane1(); }, curves.overall[0]);
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane0(); }, curves.overall[1]);
}

void Plugin::calcResponseOverall(const double* first, const double* second) {
  if (isLoadingPreset()) return;
  if (state[kLinPhase].s() == 0) return sumBandCurves(curves);
  if (!first || !second) return;
  double* spectrum = reinterpret_cast<double*>(responseScratch.data());
  const BinTable& bins = binTableFor(calcInternalSampleRate());
  const double* kernels[kNumBandSets] = {first, second};
  for (int set = 0; set < kNumBandSets; ++set) {
    kernelCurveSpectrum(spectrum, kernels[set], windowSize.load());
    curveFromSpectrum(spectrum, bins, [](double v) { return v; }, curves.overall[set]);
  }
}

void Plugin::calcAutoZoom() {
  if (isLoadingPreset()) return;
  float z;
  {
    XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
    if (!coefficients) return;
    int64_t types[kNumBandSets][kNumBands];
    for (int set = 0; set < kNumBandSets; ++set)
      for (int b = 0; b < kNumBands; ++b) types[set][b] = bandType[set][b].load();
    z = autoZoomValue(curves.band, types);
  }
  setParameter(kPlotRange, z);
}

// After a design: all band curves, then the overall curves, from a new
// kernel in linear phase.  Nothing while a program is being applied: its
// recall runs the stages once at its end.
void Plugin::afterDesign(long band) {
  if (isLoadingPreset()) return;
  calcResponseBand(static_cast<int>(band));
  if (state[kLinPhase].s() != 0) {
    if (designBatchDepth > 0)
      kernelPending = true;
    else
      calcKernelSSE2();
  } else
    calcResponseOverallSSE2(nullptr);
}

// What setLink copies besides the band values: the curves and the kernel's
// lane of the source set.
void Plugin::linkCopied(int source, int target) {
  std::memcpy(curves.band[target], curves.band[source], sizeof curves.band[source]);
  std::memcpy(curves.overall[target], curves.overall[source], sizeof curves.overall[source]);
  XPlatMutexLock kernel(kernelLock, kLockWaitMs);
  if (!kernel) return;
  double2* k = kernelMaster.spectrum.data();
  const int64_t twoN = 2 * kernelMaster.windowSize;
  // Lane 1 holds the first set, lane 0 the second.
  for (int64_t i = 0; i < twoN; ++i) {
    const double v = source == 0 ? k[i].lane1() : k[i].lane0();
    k[i] = target == 0 ? double2(k[i].lane0(), v) : double2(v, k[i].lane1());
  }
  publishKernel();
}
