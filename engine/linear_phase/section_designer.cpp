/*
 * Picks the internal rate from the host rate and the two steps, and designs each band's section
 * into the tables, using the identity when muted.
 */
#include "engine/linear_phase/section_designer.h"

#include "engine/linear_phase/band_design.h"

// With QUIL off and LinPhase on, 96000 Hz halves to 48000 and 192000 quarters to 48000; with QUIL
// on, 44100 doubles to 88200.
double internalSampleRate(double fs, bool quil, bool linPhase) {
  if (!quil) {
    if (!linPhase || fs < 80000) return fs;
    return fs < 170000 ? fs * 0.5 : fs * 0.25;
  }
  if (fs < 80000) return 2.0 * fs;
  if (!linPhase || fs < 170000) return fs;
  return fs * 0.5;
}

void SectionDesigner::design(int set, int band, const BandInputs& in, double fs, bool muted) {
  coef_.setSection(set, band,
                   muted ? kIdentitySection
                         : designSection(in.type, in.freqHz, in.q, in.gainDb, fs));
}

void SectionDesigner::copySet(int source, int target) {
  coef_.copySet(source, target);
}

void SectionDesigner::bandCurve(int set, int band, int64_t /*typeStep*/, const TwiddleSet& t,
                                float* curve) const {
  const BiquadCoefficients c = coef_.section(set, band);
  for (int k = 0; k < kPlotPoints; ++k)
    curve[k] = sectionCurveDb(c, t.cosW[k], t.sinW[k], t.cos2W[k], t.sin2W[k]);
}
