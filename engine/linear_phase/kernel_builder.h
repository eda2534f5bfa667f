// The linear-phase kernel and the overall response it has, built on the
// design thread from the band sections with the window table and scratch
// alongside.  With LinPhase off the overall curves are the band sums and
// the kernel is all zero.
#pragma once

#include "engine/band_sum_response.h"
#include "engine/linear_phase/bin_tables.h"
#include "engine/linear_phase/linear_kernel.h"
#include "engine/linear_phase/section_designer.h"
#include "platform/aligned_buffer.h"

class KernelBuilder : public BandSumResponse {
 public:
  KernelBuilder(const EngineCore& core, const SectionDesigner& designer);

  // A kernel with LinPhase on whenever the designs or the window size
  // changed (or none has been built); anew, whatever LinPhase, on a rebuild.
  void overall(const DesignInputs& in, bool designed, bool rebuild) override;
  // Besides the curves, the source set's lane of the kernel, without a rebuild.
  void linkCopied(int source, int target) override;

  // For the inputs of the last pass: both sets at once, one per lane, with
  // flush-to-zero and denormals-are-zero keeping the decaying tail of the
  // impulse response fast.
  void calcKernelSSE2();
  // The scalar twin: one set at a time in plain double arrays, each section
  // output guarded against subnormals instead of switching the processor's
  // modes.  Builds the same kernel.
  void calcKernel();
  // A new generation of the kernel with the current block length, its
  // partitions made for it: after a build, a link's lane copy or a change
  // of the block length.  When memory for the partitions runs out
  // (std::bad_alloc), the kernel the last build made stays as it was; so
  // does a build that runs out.
  void publishKernel();

  // The kernel the last build made, as a scaled spectrum of 2N two-lane
  // values and as partitions for the sizes its frames run with.
  const LinearKernel& builtKernel() const { return master_; }

 private:
  void buildKernel(bool vector);
  // The block length the partitions of a kernel of this window size are cut for.
  int64_t blockLengthFor(int64_t windowSize) const;
  // Room for the partitions of those sizes; running out of memory leaves
  // the master as it was.
  void reservePartitions(int64_t windowSize, int64_t blockLength);
  void partitionMaster();
  void buildBothSets(int64_t windowSize, bool linear);
  void buildEachSet(int64_t windowSize, bool linear);
  // The window table for window size N.
  void calcWindow(int64_t windowSize);
  // Overall curves: from a time-domain kernel of 2N values with LinPhase
  // on, the band sums with LinPhase off.
  void calcResponseOverallSSE2(const double2* kernel);
  void calcResponseOverall(const double* first, const double* second);
  // The 2N-point transforms for the current N.
  void FFT(double* a) const;
  void FFTSSE2(double2* a) const;
  void SCALE(double* a) const;
  void SCALESSE2(double2* a) const;
  const BinTable& curveBins() const;

  const SectionDesigner& sections_;
  DesignInputs inputs_{};
  AlignedBuffer<double> window_;
  int64_t windowBuiltFor_ = 0;
  AlignedBuffer<double2> scratch_;
  AlignedBuffer<double2> responseScratch_{kCurveTransformSize};
  LinearKernel master_;
};
