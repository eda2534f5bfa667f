// The processing of the linear-phase family: the transform sizes the
// settings give and the latency of the path they choose; on the design
// thread the hand-over of the designs as one unit; on the audio thread the
// member that unit chooses.
#pragma once

#include <memory>
#include <optional>

#include "engine/band_restarts.h"
#include "engine/engine_parts.h"
#include "engine/linear_phase/kernel_builder.h"
#include "engine/linear_phase/latency.h"
#include "engine/linear_phase/processing_members.h"
#include "engine/linear_phase/section_designer.h"
#include "platform/triple_buffer.h"

// What the audio thread runs by, handed over as one: the coefficient pairs,
// the kernel with the sizes of its frames, and the settings they were made
// for, which choose the member.  The IIR coefficients, the kernel and the
// member therefore always change together.
struct PathDesign {
  BandChainCoefficients chain{};
  // The bands and sets whose chain sections start afresh with this unit.
  BandRestarts restarts;
  FrameKernel kernel;
  // The FIR stage's buffers for the kernel's sizes: the same one while the
  // sizes stay, so the stage goes on through kernel changes.
  std::shared_ptr<FirWorkspace> firWorkspace;
  double hostRate = 44100.0;
  bool quil = false;
  // The kernel is a linear-phase one and the FIR path runs.
  bool linPhase = false;
  uint64_t flushes = 0;
};

class LinearPhaseProcessing : public Processing {
 public:
  LinearPhaseProcessing(const EngineCore& core, SectionDesigner& designer, KernelBuilder& kernel);

  PathChange pathSettingChanged(int32_t index, int64_t previousStep, VstInt32 blockSize) override;
  bool blockSizeChanged(VstInt32 blockSize) override;
  LatencyFigures latency() const override;
  int64_t initialDelay() const override;

  void publish(const DesignInputs& in) override;

  uint64_t beginCall() override;
  void clear() override { members_.clear(); }
  int64_t padding(bool power) const override;
  void process(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) override;
  void process(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) override;
  void bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) override;
  void bypass(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) override;

 private:
  // Recomputes N and B after a QUIL or Resolution change.
  void updateWindowAndBlock(VstInt32 blockSize);
  LatencyInputs latencyInputs() const;
  // The sizes and the path of the unit the audio thread runs.
  LatencyInputs audioLatencyInputs() const;
  // The member the unit of this call chooses, its FIR stage emptied when
  // the call before ran no FIR stage, its band chain when the call before
  // ran none, its resampler rings when the call before ran another path.
  const ProcessingMember& member();

  const EngineCore core_;
  SectionDesigner& designer_;
  KernelBuilder& kernel_;
  TripleBuffer<PathDesign> handover_;
  // Design thread: the workspace for the sizes of the latest kernel.
  std::shared_ptr<FirWorkspace> firWorkspace_;
  BandRestartMarker restartMarker_;
  // Owned by the audio thread.
  const PathDesign* design_ = nullptr;
  MemberState members_;
  BandRestartApplier restarts_;
  // The path the last call ran (none after the Power-off member).  What a
  // stage holds from a path that ran long ago would replay that audio: the
  // FIR stage's blocks and sums, the band chain's states, the resamplers'
  // rings start from silence when another path (or none) ran them last.
  std::optional<MemberPath> ranPath_;
};
