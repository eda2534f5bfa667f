// What VeloraArden and VeloraBrisk add to the shared engine core: the
// section designer, the linear-phase kernel with its overall response, and
// the IIR and FIR processing members.
#pragma once

#include <memory>

#include "engine/engine_parts.h"
#include "engine/linear_phase/kernel_builder.h"
#include "engine/linear_phase/latency.h"
#include "engine/linear_phase/linear_phase_processing.h"
#include "engine/linear_phase/section_designer.h"

class LinearPhaseParts : public EngineParts {
 public:
  explicit LinearPhaseParts(const EngineCore& core)
      : kernel_(core, designer_), processing_(core, designer_, kernel_) {}

  BandDesigner& designer() override { return designer_; }
  ResponseStage& response() override { return kernel_; }
  Processing& processing() override { return processing_; }

  const SectionDesigner& sections() const { return designer_; }
  KernelBuilder& kernel() { return kernel_; }

 private:
  SectionDesigner designer_;
  KernelBuilder kernel_;
  LinearPhaseProcessing processing_;
};

// The edition descriptor's factory.
std::unique_ptr<EngineParts> makeLinearPhaseParts(const EngineCore& core);
