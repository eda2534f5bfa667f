#include "engine/linear_phase/kernel_builder.h"

#include <algorithm>
#include <cstring>

#include "engine/edition.h"
#include "engine/engine_locks.h"
#include "engine/fp_mode.h"
#include "engine/linear_phase/kernel_curves.h"
#include "engine/linear_phase/real_transforms.h"
#include "engine/response_curves.h"

KernelBuilder::KernelBuilder(const EngineCore& core, const SectionDesigner& designer,
                             const TransformSizes& sizes)
    : BandSumResponse(core, designer),
      sections_(designer),
      sizes_(sizes),
      window_(static_cast<size_t>(core.edition.maxWindowSize / 2)),
      scratch_(static_cast<size_t>(2 * core.edition.maxWindowSize)),
      master_(core.edition.maxWindowSize),
      handover_(core.edition.maxWindowSize) {}

bool KernelBuilder::afterDesign(bool batched) {
  if (!linPhase()) {
    calcResponseOverallSSE2(nullptr);
    return false;
  }
  if (batched) return true;
  calcKernelSSE2();
  return false;
}

void KernelBuilder::calcWindow() {
  const HeldLocks held = core_.locks.take(kKernelLock);
  if (!held) return;
  const int64_t n = sizes_.windowSize.load();
  fillKernelWindow(window_.data(), n);
  windowBuiltFor_ = n;
}

void KernelBuilder::calcKernelSSE2() {
  ScopedFlushDenormals flushDenormals;
  buildKernel(true);
}

void KernelBuilder::calcKernel() { buildKernel(false); }

void KernelBuilder::buildKernel(bool vector) {
  const HeldLocks held = core_.locks.take(kEngineLock | kCoefficientLock | kKernelLock);
  if (!held) return;
  const int64_t n = sizes_.windowSize.load();
  const bool linear = linPhase();
  if (windowBuiltFor_ != n) calcWindow();
  if (vector)
    buildBothSets(n, linear);
  else
    buildEachSet(n, linear);
  master_.windowSize = n;
  master_.linear = linear;
  publishKernel();
}

void KernelBuilder::buildBothSets(int64_t n, bool linear) {
  double2* k = master_.spectrum.data();
  if (linear)
    buildKernelTime(k, scratch_.data(), kernelSections(sections_.tables()), window_.data(), n,
                    false);
  else
    std::memset(static_cast<void*>(k), 0, static_cast<size_t>(2 * n) * sizeof(double2));
  calcResponseOverallSSE2(k);
  if (linear) {
    FFTSSE2(k);
    SCALESSE2(k);
  }
}

void KernelBuilder::buildEachSet(int64_t n, bool linear) {
  const size_t twoN = static_cast<size_t>(2 * n);
  // The master's room holds the two sets' kernels of 2N doubles each; the
  // scratch serves as the work space and then for the interleaving.
  double* first = reinterpret_cast<double*>(master_.spectrum.data());
  double* second = first + twoN;
  double* work = reinterpret_cast<double*>(scratch_.data());
  for (int set = 0; set < kNumBandSets; ++set) {
    double* k = set == 0 ? first : second;
    if (linear)
      buildKernelTime(k, work, kernelSections(sections_.tables(), set), window_.data(), n, true);
    else
      std::memset(k, 0, twoN * sizeof(double));
  }
  calcResponseOverall(first, second);
  if (linear) {
    FFT(first);
    SCALE(first);
    FFT(second);
    SCALE(second);
  }
  double2* both = scratch_.data();
  for (size_t i = 0; i < twoN; ++i) both[i] = double2(second[i], first[i]);
  std::memcpy(static_cast<void*>(master_.spectrum.data()), both, twoN * sizeof(double2));
}

void KernelBuilder::calcResponseOverallSSE2(const double2* kernel) {
  if (!linPhase()) return sumBandCurves();
  if (!kernel) return;
  double2* spectrum = responseScratch_.data();
  kernelCurveSpectrum(spectrum, kernel, sizes_.windowSize.load());
  const BinTable& bins = curveBins();
  ResponseCurves& curves = core_.curves;
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane1(); }, curves.overall[0]);
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane0(); }, curves.overall[1]);
}

void KernelBuilder::calcResponseOverall(const double* first, const double* second) {
  if (!linPhase()) return sumBandCurves();
  if (!first || !second) return;
  double* spectrum = reinterpret_cast<double*>(responseScratch_.data());
  const BinTable& bins = curveBins();
  const double* kernels[kNumBandSets] = {first, second};
  for (int set = 0; set < kNumBandSets; ++set) {
    kernelCurveSpectrum(spectrum, kernels[set], sizes_.windowSize.load());
    curveFromSpectrum(spectrum, bins, [](double v) { return v; }, core_.curves.overall[set]);
  }
}

// The plot points' bins at the rate the kernel is built for.
const BinTable& KernelBuilder::curveBins() const {
  return binTableFor(sections_.internalSampleRate(core_.params.rate(), core_.params.isOn(kQUIL),
                                                  linPhase()));
}

void KernelBuilder::linkCopied(int source, int target) {
  BandSumResponse::linkCopied(source, target);
  const HeldLocks held = core_.locks.take(kKernelLock);
  if (!held) return;
  double2* k = master_.spectrum.data();
  const int64_t twoN = 2 * master_.windowSize;
  // Lane 1 holds the first set, lane 0 the second.
  for (int64_t i = 0; i < twoN; ++i) {
    const double v = source == 0 ? k[i].lane1() : k[i].lane0();
    k[i] = target == 0 ? double2(k[i].lane0(), v) : double2(v, k[i].lane1());
  }
  publishKernel();
}

void KernelBuilder::publishKernel() {
  const int64_t n = master_.windowSize;
  LinearKernel& slot = handover_.backBuffer();
  slot.windowSize = n;
  slot.blockLength = std::min(sizes_.blockLength.load(), 2 * n);
  slot.linear = master_.linear;
  slot.generation = ++master_.generation;
  std::memcpy(static_cast<void*>(slot.spectrum.data()), master_.spectrum.data(),
              static_cast<size_t>(2 * n) * sizeof(double2));
  handover_.publish();
}

void KernelBuilder::republishKernel() {
  const HeldLocks held = core_.locks.take(kKernelLock);
  if (held) publishKernel();
}

void KernelBuilder::FFT(double* a) const {
  transformsForWindow<double>(sizes_.windowSize.load()).forward(a);
}
void KernelBuilder::FFTSSE2(double2* a) const {
  transformsForWindow<double2>(sizes_.windowSize.load()).forward(a);
}
void KernelBuilder::SCALE(double* a) const {
  transformsForWindow<double>(sizes_.windowSize.load()).scale(a);
}
void KernelBuilder::SCALESSE2(double2* a) const {
  transformsForWindow<double2>(sizes_.windowSize.load()).scale(a);
}
