// What VeloraCove adds to the shared engine core: its two-stage band
// designer, the response as the sum of the band curves, and its plain and
// double-rate processing members.  No transform and no linear-phase code.
#pragma once

#include <memory>

#include "editions/cove/cove_designer.h"
#include "editions/cove/cove_processing.h"
#include "engine/band_sum_response.h"
#include "engine/engine_parts.h"

class CoveParts : public EngineParts {
 public:
  explicit CoveParts(const EngineCore& core)
      : response_(core, designer_), processing_(core, designer_) {}

  BandDesigner& designer() override { return designer_; }
  ResponseStage& response() override { return response_; }
  Processing& processing() override { return processing_; }

  const CoveDesigner& stages() const { return designer_; }

 private:
  CoveDesigner designer_;
  BandSumResponse response_;
  CoveProcessing processing_;
};

// The edition descriptor's factory.
std::unique_ptr<EngineParts> makeCoveParts(const EngineCore& core);
