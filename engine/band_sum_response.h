// The response of the band designs without a kernel: each band's curves
// from the designer, the overall curve of a set as the sum of its eight band
// curves, the auto-zoom from them.  An edition with a linear-phase kernel
// builds on it.
#pragma once

#include "engine/engine_parts.h"

class BandSumResponse : public ResponseStage {
 public:
  BandSumResponse(const EngineCore& core, const BandDesigner& designer)
      : core_(core), designer_(designer) {}

  void bandCurves(int band, const DesignInputs& in) override;
  void overall(const DesignInputs& /*in*/, bool designed, bool rebuild) override {
    if (designed || rebuild) sumBandCurves();
  }
  void linkCopied(int source, int target) override;
  float autoZoom(const DesignInputs& in) override;

 protected:
  void sumBandCurves();

  const EngineCore core_;
  const BandDesigner& designer_;
};
