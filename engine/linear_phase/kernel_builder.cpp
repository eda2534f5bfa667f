/*
 * Builds the linear-phase FIR kernel for both band sets and hands it on in partitions. A build
 * makes the taps from the band sections and the window, either both sets at once in two-lane
 * vectors or each set alone. It takes the overall response curves from those taps, then transforms
 * them to the spectrum kept in the master, with lane 1 the first set and lane 0 the second.
 * Publishing cuts the master's taps into partitions for the current block length and bumps its
 * generation.
 */
#include "engine/linear_phase/kernel_builder.h"

#include <algorithm>
#include <cstring>

#include "engine/edition.h"
#include "engine/fp_mode.h"
#include "engine/linear_phase/kernel_curves.h"
#include "engine/linear_phase/kernel_partitions.h"
#include "engine/linear_phase/real_transforms.h"
#include "engine/response_curves.h"

// Sizes every buffer for the edition's largest window, so builds of any allowed size reuse them.
KernelBuilder::KernelBuilder(const EngineCore& core, const SectionDesigner& designer)
    : BandSumResponse(core, designer),
      sections_(designer),
      window_(static_cast<size_t>(core.edition.maxWindowSize / 2)),
      scratch_(static_cast<size_t>(2 * core.edition.maxWindowSize)),
      master_(core.edition.maxWindowSize) {}

// Rebuilds when forced, or when linear phase is on and either the bands were redesigned or the
// master is not a linear kernel of this size; otherwise redesigned bands only refresh the summed
// curves. Example: linear phase off, designed, not forced leaves the master as it was.
void KernelBuilder::overall(const DesignInputs& in, bool designed, bool rebuild) {
  inputs_ = in;
  const bool stale = !master_.linear || master_.windowSize != in.windowSize;
  if (rebuild || (in.linPhase && (designed || stale)))
    calcKernelSSE2();
  else if (designed)
    sumBandCurves();
}

void KernelBuilder::calcWindow(int64_t n) {
  fillKernelWindow(window_.data(), n);
  windowBuiltFor_ = n;
}

void KernelBuilder::calcKernelSSE2() {
  ScopedFlushDenormals flushDenormals;
  buildKernel(true);
}

void KernelBuilder::calcKernel() { buildKernel(false); }

void KernelBuilder::buildKernel(bool vector) {
  const int64_t n = inputs_.windowSize;
  const bool linear = inputs_.linPhase;
  // The one allocation of a build, before anything changes.
  reservePartitions(n, blockLengthFor(n));
  // The window is cached by size and refilled only when n changes.
  if (windowBuiltFor_ != n) calcWindow(n);
  if (vector)
    buildBothSets(n, linear);
  else
    buildEachSet(n, linear);
  // Set before publishing, because publishKernel and partitionMaster read the size and linearity
  // from the master.
  master_.windowSize = n;
  master_.linear = linear;
  publishKernel();
}

void KernelBuilder::buildBothSets(int64_t n, bool linear) {
  double2* k = master_.spectrum.data();
  // Without linear phase the kernel stays all zero and untransformed, and calcResponseOverallSSE2
  // falls back to the summed band curves.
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
  // The second set starts 2N doubles in, so the two kernels exactly fill the master's 2N two-lane
  // values.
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
  // Interleaved through the scratch: writing straight into the master would overwrite values of
  // the first kernel before they are read.
  double2* both = scratch_.data();
  for (size_t i = 0; i < twoN; ++i) both[i] = double2(second[i], first[i]);
  std::memcpy(static_cast<void*>(master_.spectrum.data()), both, twoN * sizeof(double2));
}

void KernelBuilder::calcResponseOverallSSE2(const double2* kernel) {
  if (!inputs_.linPhase) return sumBandCurves();
  if (!kernel) return;
  double2* spectrum = responseScratch_.data();
  kernelCurveSpectrum(spectrum, kernel, inputs_.windowSize);
  const BinTable& bins = curveBins();
  ResponseCurves& curves = core_.curves;
  // Lane 1 is the first set, so it feeds overall[0] and lane 0 feeds overall[1].
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane1(); }, curves.overall[0]);
  curveFromSpectrum(spectrum, bins, [](double2 v) { return v.lane0(); }, curves.overall[1]);
}

void KernelBuilder::calcResponseOverall(const double* first, const double* second) {
  if (!inputs_.linPhase) return sumBandCurves();
  if (!first || !second) return;
  double* spectrum = reinterpret_cast<double*>(responseScratch_.data());
  const BinTable& bins = curveBins();
  const double* kernels[kNumBandSets] = {first, second};
  for (int set = 0; set < kNumBandSets; ++set) {
    kernelCurveSpectrum(spectrum, kernels[set], inputs_.windowSize);
    curveFromSpectrum(spectrum, bins, [](double v) { return v; }, core_.curves.overall[set]);
  }
}

// The plot points' bins at the rate the kernel is built for.
const BinTable& KernelBuilder::curveBins() const { return binTableFor(inputs_.internalRate); }

void KernelBuilder::linkCopied(int source, int target) {
  BandSumResponse::linkCopied(source, target);
  double2* k = master_.spectrum.data();
  const int64_t twoN = 2 * master_.windowSize;
  // Lane 1 holds the first set, lane 0 the second.
  for (int64_t i = 0; i < twoN; ++i) {
    // Example: source 0 and target 1 copies lane 1 into lane 0 of every value, so both lanes hold
    // the first set's spectrum.
    const double v = source == 0 ? k[i].lane1() : k[i].lane0();
    k[i] = target == 0 ? double2(k[i].lane0(), v) : double2(v, k[i].lane1());
  }
  // Republished so the partitions follow the copied set.
  publishKernel();
}

int64_t KernelBuilder::blockLengthFor(int64_t windowSize) const {
  // Clamped to 2N, the longest block the FIR workspace accepts: a block of 4096 with a window of
  // 1024 gives 2048.
  return std::min(inputs_.blockLength, 2 * windowSize);
}

void KernelBuilder::reservePartitions(int64_t windowSize, int64_t blockLength) {
  master_.partitions.reserve(static_cast<size_t>(partitionLayout(windowSize, blockLength).values()));
}

void KernelBuilder::publishKernel() {
  const int64_t b = blockLengthFor(master_.windowSize);
  reservePartitions(master_.windowSize, b);
  master_.blockLength = b;
  partitionMaster();
  ++master_.generation;
}

// The partitions of the master's kernel for its block length, made from
// its taps (the spectrum transformed back in the scratch), in the room
// reservePartitions made.
void KernelBuilder::partitionMaster() {
  const int64_t n = master_.windowSize;
  const PartitionLayout layout = partitionLayout(n, master_.blockLength);
  if (!master_.linear) {
    master_.partitions.clear();
    return;
  }
  const size_t twoN = static_cast<size_t>(2 * n);
  double2* taps = scratch_.data();
  // Copied so that the in-place inverse leaves the master's spectrum intact for later curves and
  // links.
  std::memcpy(static_cast<void*>(taps), master_.spectrum.data(), twoN * sizeof(double2));
  transformsForWindow<double2>(n).inverse(taps);
  partitionKernel(taps, n, layout, master_.partitions.data());
}

// Sized by the inputs' window, the size buildKernel is building for.
void KernelBuilder::FFT(double* a) const {
  transformsForWindow<double>(inputs_.windowSize).forward(a);
}
void KernelBuilder::FFTSSE2(double2* a) const {
  transformsForWindow<double2>(inputs_.windowSize).forward(a);
}
void KernelBuilder::SCALE(double* a) const {
  transformsForWindow<double>(inputs_.windowSize).scale(a);
}
void KernelBuilder::SCALESSE2(double2* a) const {
  transformsForWindow<double2>(inputs_.windowSize).scale(a);
}
