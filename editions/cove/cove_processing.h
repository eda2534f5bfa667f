// VeloraCove's processing: the plain and the double-rate path, chosen by
// the design the audio thread holds (both while the output fades from one
// to the other), and the Power-off member; a constant latency of 31 host
// samples on every path, whatever the settings.
#pragma once

#include <memory>

#include "editions/cove/cove_design.h"
#include "editions/cove/cove_designer.h"
#include "editions/cove/cove_members.h"
#include "engine/engine_parts.h"

class CoveProcessing : public Processing {
 public:
  CoveProcessing(const EngineCore& core, const CoveDesigner& designer);

  // QUIL asks for a redesign at the new internal rate; LinPhase and
  // Resolution act on nothing.
  PathChange pathSettingChanged(int32_t index, int64_t previousStep,
                                VstInt32 blockSize) override;
  bool blockSizeChanged(VstInt32 /*blockSize*/) override { return false; }
  LatencyFigures latency() const override;
  int64_t initialDelay() const override { return kCoveLatency; }

  // Both stages of every band for each path, with the path the settings
  // choose and its warm-up.
  void publish(const DesignInputs& in) override;

  uint64_t beginCall() override;
  void clear() override { members_.clear(); }
  int64_t padding(bool /*power*/) const override { return kCoveLatency; }
  void process(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) override;
  void process(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) override;
  void bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) override;
  void bypass(MemberFrame& frame, double** inputs, double** outputs, int64_t frames) override;

 private:
  template <typename Sample>
  void run(MemberFrame& frame, Sample** inputs, Sample** outputs, int64_t frames);
  template <typename Sample>
  void runBypass(MemberFrame& frame, Sample** inputs, Sample** outputs, int64_t frames);

  const EngineCore core_;
  const CoveDesigner& designer_;
  CoveHandover handover_;
  // The design thread's: the bands at the rate of the path not chosen.
  CoefficientTables otherStages_[2];
  BandRestartMarker restartMarker_;
  // Owned by the audio thread.
  const CoveDesign* design_;
  CoveMemberState members_{};
  BandRestartApplier restarts_;
  std::unique_ptr<CoveBlock> block_ = std::make_unique<CoveBlock>();
};
