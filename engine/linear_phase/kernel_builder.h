// The linear-phase kernel and the overall response it has: built from the
// band sections under the engine, coefficient and kernel locks, with the
// window table and scratch alongside, and handed to the audio thread as a
// copy, so a build never touches a kernel the audio thread may be using.
// With LinPhase off the overall curves are the band sums and the kernel is
// all zero.
#pragma once

#include "engine/band_sum_response.h"
#include "engine/linear_phase/bin_tables.h"
#include "engine/linear_phase/latency.h"
#include "engine/linear_phase/linear_kernel.h"
#include "engine/linear_phase/section_designer.h"
#include "platform/aligned_buffer.h"
#include "platform/triple_buffer.h"

class KernelBuilder : public BandSumResponse {
 public:
  KernelBuilder(const EngineCore& core, const SectionDesigner& designer, const TransformSizes& sizes);

  bool afterDesign(bool batched) override;
  void rebuild() override { calcKernelSSE2(); }
  // Besides the curves, the source set's lane of the kernel, handed over
  // without a rebuild.
  void linkCopied(int source, int target) override;

  // Both sets at once, one per lane, with flush-to-zero and
  // denormals-are-zero keeping the decaying tail of the impulse response fast.
  void calcKernelSSE2();
  // The scalar twin: one set at a time in plain double arrays, each section
  // output guarded against subnormals instead of switching the processor's
  // modes.  Builds the same kernel.
  void calcKernel();
  // The window table for the current window size.
  void calcWindow();
  // Hands the last kernel over again with the current block length.
  void republishKernel();

  // The kernel the last build made, as a scaled spectrum of 2N two-lane
  // values (written under the kernel lock).
  const LinearKernel& builtKernel() const { return master_; }
  // Audio thread: the newest kernel handed over, with its sizes.
  const LinearKernel& acquire() { return handover_.acquire(); }

 private:
  // Dropped, the old kernel staying, when a lock wait runs out.
  void buildKernel(bool vector);
  void buildBothSets(int64_t windowSize, bool linear);
  void buildEachSet(int64_t windowSize, bool linear);
  // Overall curves: from a time-domain kernel of 2N values with LinPhase
  // on, the band sums with LinPhase off.  The caller holds the coefficient lock.
  void calcResponseOverallSSE2(const double2* kernel);
  void calcResponseOverall(const double* first, const double* second);
  // Hands master_ over with the current block length (kernel lock held).
  void publishKernel();
  // The 2N-point transforms for the current N.
  void FFT(double* a) const;
  void FFTSSE2(double2* a) const;
  void SCALE(double* a) const;
  void SCALESSE2(double2* a) const;
  const BinTable& curveBins() const;
  bool linPhase() const { return core_.params.isOn(kLinPhase); }

  const SectionDesigner& sections_;
  const TransformSizes& sizes_;
  AlignedBuffer<double> window_;
  int64_t windowBuiltFor_ = 0;
  AlignedBuffer<double2> scratch_;
  AlignedBuffer<double2> responseScratch_{kCurveTransformSize};
  LinearKernel master_;
  TripleBuffer<LinearKernel> handover_;
};
