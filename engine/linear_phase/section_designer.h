// The band designer of the linear-phase family: one guarded biquad section
// per band and set, which the IIR members run twice in series and the kernel
// build once (its response squared).
#pragma once

#include "engine/engine_parts.h"
#include "engine/linear_phase/band_chain.h"

// The internal sample rate for a host rate and the QUIL and LinPhase steps:
// the rate of the member the dispatcher picks.
double internalSampleRate(double hostRate, bool quil, bool linPhase);

class SectionDesigner : public BandDesigner {
 public:
  double internalSampleRate(double hostRate, bool quil, bool linPhase) const override {
    return ::internalSampleRate(hostRate, quil, linPhase);
  }
  // The gain of each of a band's two sections.
  double gainScaleDb() const override { return 24.0; }
  void design(int set, int band, const BandInputs& in, double fs, bool muted) override;
  void copySet(int source, int target) override;
  void bandCurve(int set, int band, int64_t typeStep, const TwiddleSet& t,
                 float* curve) const override;

  // The designed sections.
  const CoefficientTables& tables() const { return coef_; }

 private:
  CoefficientTables coef_{};
};
