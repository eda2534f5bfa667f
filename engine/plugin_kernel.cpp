// The linear-phase kernel: its build from the band sections, its hand-over
// to the audio thread, the window table and the transform wrappers.
#include <algorithm>
#include <cstring>

#include "engine/fp_mode.h"
#include "engine/plugin.h"
#include "engine/real_transforms.h"

namespace {

constexpr uint32_t kLockWaitMs = 5000;

}  // namespace

void Plugin::calcWindow() {
  XPlatMutexLock kernel(kernelLock, kLockWaitMs);
  if (!kernel) return;
  const int64_t n = windowSize.load();
  fillKernelWindow(kernelWindow.data(), n);
  kernelWindowSize = n;
}

// Both sets at once, one per lane, with flush-to-zero and denormals-are-zero
// keeping the decaying tail of the impulse response fast.
void Plugin::calcKernelSSE2() {
  ScopedFlushDenormals flushDenormals;
  buildKernel(true);
}

// The scalar twin: one set at a time in plain double arrays, each section
// output guarded against subnormals instead of switching the processor's
// modes.  Builds the same kernel.
void Plugin::calcKernel() { buildKernel(false); }

// Dropped, the old kernel staying, when a lock wait runs out.
void Plugin::buildKernel(bool vector) {
  if (isLoadingPreset()) return;
  XPlatMutexLock engine(engineLock, kLockWaitMs);
  if (!engine) return;
  XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
  if (!coefficients) return;
  XPlatMutexLock kernel(kernelLock, kLockWaitMs);
  if (!kernel) return;

  const int64_t n = windowSize.load();
  const bool linear = state[kLinPhase].s() != 0;
  if (kernelWindowSize != n) calcWindow();
  if (vector)
    buildBothSets(n, linear);
  else
    buildEachSet(n, linear);
  kernelMaster.windowSize = n;
  kernelMaster.linear = linear;
  kernelPending = false;
  publishKernel();
}

void Plugin::buildBothSets(int64_t n, bool linear) {
  double2* k = kernelMaster.spectrum.data();
  if (linear)
    buildKernelTime(k, kernelScratch.data(), kernelSections(coef), kernelWindow.data(), n, false);
  else
    std::memset(static_cast<void*>(k), 0, static_cast<size_t>(2 * n) * sizeof(double2));
  calcResponseOverallSSE2(k);
  if (linear) {
    FFTSSE2(k);
    SCALESSE2(k);
  }
}

void Plugin::buildEachSet(int64_t n, bool linear) {
  const size_t twoN = static_cast<size_t>(2 * n);
  // The master's room holds the two sets' kernels of 2N doubles each; the
  // scratch serves as the work space and then for the interleaving.
  double* first = reinterpret_cast<double*>(kernelMaster.spectrum.data());
  double* second = first + twoN;
  double* work = reinterpret_cast<double*>(kernelScratch.data());
  for (int set = 0; set < kNumBandSets; ++set) {
    double* k = set == 0 ? first : second;
    if (linear)
      buildKernelTime(k, work, kernelSections(coef, set), kernelWindow.data(), n, true);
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
  double2* both = kernelScratch.data();
  for (size_t i = 0; i < twoN; ++i) both[i] = double2(second[i], first[i]);
  std::memcpy(static_cast<void*>(kernelMaster.spectrum.data()), both, twoN * sizeof(double2));
}

void Plugin::designAllBands() {
  const DesignBatch batch(*this);
  for (int b = 0; b < kNumBands; ++b) calcFLTSSE2(b);
}

Plugin::DesignBatch::DesignBatch(Plugin& plugin)
    : plugin_(plugin), engine_(plugin.engineLock, kLockWaitMs) {
  if (engine_) ++plugin_.designBatchDepth;
}

Plugin::DesignBatch::~DesignBatch() {
  if (!engine_) return;
  if (--plugin_.designBatchDepth == 0 && plugin_.kernelPending && !plugin_.isLoadingPreset())
    plugin_.calcKernelSSE2();
}

void Plugin::publishKernel() {
  const int64_t n = kernelMaster.windowSize;
  LinearKernel& slot = kernelHandover.backBuffer();
  slot.windowSize = n;
  slot.blockLength = std::min(firBlockLength.load(), 2 * n);
  slot.linear = kernelMaster.linear;
  slot.generation = ++kernelMaster.generation;
  std::memcpy(static_cast<void*>(slot.spectrum.data()), kernelMaster.spectrum.data(),
              static_cast<size_t>(2 * n) * sizeof(double2));
  kernelHandover.publish();
}

void Plugin::republishKernel() {
  XPlatMutexLock kernel(kernelLock, kLockWaitMs);
  if (kernel) publishKernel();
}

void Plugin::FFT(double* a) { transformsForWindow<double>(windowSize.load()).forward(a); }
void Plugin::FFTSSE2(double2* a) { transformsForWindow<double2>(windowSize.load()).forward(a); }
void Plugin::IFFT(double* a) { transformsForWindow<double>(windowSize.load()).inverse(a); }
void Plugin::IFFTSSE2(double2* a) { transformsForWindow<double2>(windowSize.load()).inverse(a); }
void Plugin::MULMTX(double* a, const double* kernel) {
  transformsForWindow<double>(windowSize.load()).multiply(a, kernel);
}
void Plugin::MULMTXSSE2(double2* a, const double2* kernel) {
  transformsForWindow<double2>(windowSize.load()).multiply(a, kernel);
}
void Plugin::SCALE(double* a) { transformsForWindow<double>(windowSize.load()).scale(a); }
void Plugin::SCALESSE2(double2* a) { transformsForWindow<double2>(windowSize.load()).scale(a); }

void Plugin::chgWndSize() {
  suspend();
  calcWindow();
  designAllBands();
}
