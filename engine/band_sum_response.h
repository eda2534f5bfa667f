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

  void bandCurves(int band) override;
  bool afterDesign(bool /*batched*/) override {
    sumBandCurves();
    return false;
  }
  void rebuild() override { sumBandCurves(); }
  void linkCopied(int source, int target) override;
  bool autoZoom(float* value) override;

 protected:
  void sumBandCurves();

  const EngineCore core_;
  const BandDesigner& designer_;
};
