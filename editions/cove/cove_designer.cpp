/*
 * Designs VeloraCove's bands into two biquad stage tables, stage 1 from the band's shape and
 * settings, stage 2 a copy of it for the steep cuts or the identity. The designer starts every
 * section at the identity, then changes single bands or copies whole sets, and draws a band's
 * curve from stage 1 alone. designCoveStages runs the same per-band design over both sets into
 * tables the caller owns.
 */
#include "editions/cove/cove_designer.h"

#include <cmath>

#include "engine/curve_math.h"

namespace {

bool isSteepCut(int64_t typeStep) { return typeStep == kLowCut24 || typeStep == kHiCut24; }

// Both stages of one band: the second repeats the first for the steep cuts.
void designBand(CoefficientTables (&stages)[2], int set, int band, const BandInputs& in, double fs,
                bool muted) {
  // A muted band becomes the identity in both stages.
  const BiquadCoefficients first =
      muted ? kIdentitySection : coveStage(in.type, in.freqHz, in.q, in.gainDb, fs);
  stages[0].setSection(set, band, first);
  stages[1].setSection(set, band, isSteepCut(in.type) ? first : kIdentitySection);
}

constexpr BiquadShape kShapes[kFirstBypass] = {
    BiquadShape::kHighPass2, BiquadShape::kHighPass2, BiquadShape::kLowShelf,
    BiquadShape::kPeaking,   BiquadShape::kHighShelf, BiquadShape::kLowPass2,
    BiquadShape::kLowPass2,
};

}  // namespace

double coveInternalSampleRate(double hostRate, bool quil) {
  // 44100 Hz with QUIL runs at 88200; 96000 Hz stays 96000.
  return quil && hostRate < 50000.0 ? 2.0 * hostRate : hostRate;
}

BiquadCoefficients coveStage(int64_t step, double f, double q, double gainDb, double fs) {
  // Negative steps and the off steps from kFirstBypass up give the identity, which also keeps the
  // kShapes index in range.
  if (step < 0 || step >= kFirstBypass) return kIdentitySection;
  const BiquadCoefficients c = designBiquad(kShapes[step], f, designQ(step, q), gainDb, fs);
  return isFinite(c) ? c : kIdentitySection;
}

CoveDesigner::CoveDesigner() {
  for (CoefficientTables& t : stages_)
    for (int set = 0; set < kNumBandSets; ++set)
      for (int b = 0; b < kNumBands; ++b) t.setSection(set, b, kIdentitySection);
}

void designCoveStages(const DesignInputs& in, double fs, CoefficientTables (&stages)[2]) {
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) designBand(stages, set, b, in.bands[set][b], fs, in.muted(b));
}

void CoveDesigner::design(int set, int band, const BandInputs& in, double fs, bool muted) {
  designBand(stages_, set, band, in, fs, muted);
}

void CoveDesigner::copySet(int source, int target) {
  for (CoefficientTables& t : stages_) t.copySet(source, target);
}

void CoveDesigner::bandCurve(int set, int band, int64_t typeStep, const TwiddleSet& t,
                             float* curve) const {
  const BiquadCoefficients c = stages_[0].section(set, band);
  const bool doubled = isSteepCut(typeStep);
  for (int k = 0; k < kPlotPoints; ++k) {
    const float ratio = squaredMagnitude(c, t.cosW[k], t.sinW[k], t.cos2W[k], t.sin2W[k]);
    float db = 10.0f * std::log10(ratio);
    // Two equal stages in series square the magnitude, so −3 dB per stage plots as −6.
    if (doubled) db = db + db;
    curve[k] = finiteCurveDb(db);
  }
}
