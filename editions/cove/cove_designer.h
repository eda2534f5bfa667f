// VeloraCove's band designer: every band is two biquad stages, the first
// carrying the band's shape and gain (the gain of the band as a whole), the
// second a copy of the first for the 24 dB/oct cuts and the identity
// otherwise.  The 12 dB/oct cuts are one second-order stage, so they have a
// Q.  Coefficients are stored as computed, without a subnormal guard (the
// members run with flush-to-zero); a frequency at or above Nyquist is
// designed just below it and a design that is not finite is the identity,
// so no band can fill the states with NaN.
#pragma once

#include "editions/cove/cove_design.h"
#include "engine/engine_parts.h"

// QUIL doubles the rate below 50000 Hz; LinPhase plays no part.
double coveInternalSampleRate(double hostRate, bool quil);

// Stage 1 of a band of the shape given by the type step (0..6; 7..13 are off
// and give the identity) at f Hz, Q value q and the band's gain in dB, at
// rate fs.
BiquadCoefficients coveStage(int64_t typeStep, double f, double q, double gainDb, double fs);

// Both stages of every band of both sets, designed at rate fs from one
// design pass's inputs, as the designer designs them.
void designCoveStages(const DesignInputs& in, double fs, CoefficientTables (&stages)[2]);

class CoveDesigner : public BandDesigner {
 public:
  CoveDesigner();

  double internalSampleRate(double hostRate, bool quil, bool /*linPhase*/) const override {
    return coveInternalSampleRate(hostRate, quil);
  }
  // The gain of the band as a whole.
  double gainScaleDb() const override { return 48.0; }
  void design(int set, int band, const BandInputs& in, double fs, bool muted) override;
  void copySet(int source, int target) override;
  // 10·log10 of stage 1's squared magnitude, doubled for the 24 dB/oct cuts.
  void bandCurve(int set, int band, int64_t typeStep, const TwiddleSet& t,
                 float* curve) const override;

  // The designed stages (0 and 1), for tests.
  const CoefficientTables& stage(int index) const { return stages_[index]; }

 private:
  CoefficientTables stages_[2];
};
