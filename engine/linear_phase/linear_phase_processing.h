// The processing of the linear-phase family: the transform sizes the
// settings give, the latency of the path they choose, and on the audio
// thread the member that runs (the IIR path goes on until a linear-phase
// kernel has arrived).
#pragma once

#include "engine/engine_parts.h"
#include "engine/linear_phase/kernel_builder.h"
#include "engine/linear_phase/latency.h"
#include "engine/linear_phase/processing_members.h"
#include "engine/linear_phase/section_designer.h"

class LinearPhaseProcessing : public Processing {
 public:
  LinearPhaseProcessing(const EngineCore& core, TransformSizes& sizes, SectionDesigner& designer,
                        KernelBuilder& kernel);

  PathChange pathSettingChanged(int32_t index, int64_t previousStep, VstInt32 blockSize) override;
  void blockSizeChanged(VstInt32 blockSize) override;
  LatencyFigures latency() const override;
  int64_t initialDelay() const override;

  void beginCall(bool flush) override;
  int64_t padding() const override;
  void process(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) override;
  void process(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) override;

 private:
  // Recomputes N and B after a QUIL or Resolution change.
  void updateWindowAndBlock(VstInt32 blockSize);
  LatencyInputs latencyInputs() const;
  // The sizes and the path the audio thread runs, not the host-side ones.
  LatencyInputs audioLatencyInputs() const;
  // Linear phase runs once a linear-phase kernel has arrived: until then (a
  // program recall or a switch to LinPhase whose kernel is still being
  // built) the IIR path goes on, and no all-zero kernel is ever played.
  bool linPhaseRuns() const;
  const ProcessingMember& member() const;

  const EngineCore core_;
  TransformSizes& sizes_;
  SectionDesigner& designer_;
  KernelBuilder& kernel_;
  // Owned by the audio thread.
  MemberState members_;
  bool firLinear_ = false;
};
