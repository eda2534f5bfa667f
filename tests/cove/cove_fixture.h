// A VeloraCove effect in process, as the exported entry creates it, with its
// parts at hand and the band settings the tests use.
#pragma once

#include <cmath>
#include <complex>

#include "editions/cove/cove_edition.h"
#include "editions/cove/cove_parts.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/effect_test_base.h"

class CoveTest : public EffectTestBase {
 protected:
  Plugin* makePlugin() override { return createCove(&RecordingHost::callback); }

  const CoveDesigner& designer() { return dynamic_cast<CoveParts&>(plugin->engineParts()).stages(); }
  BiquadCoefficients stage(int index, int set, int band) {
    return designer().stage(index).section(set, band);
  }
  void setType(int bandSet, int band, int64_t type) {
    set(bandIndex(BandField::kType, bandSet, band),
        paramLongToCont(static_cast<int32_t>(type), kBandTypeSteps));
  }
  // Type, frequency in Hz, Q value and gain value of one band of one set.
  void setBand(int bandSet, int band, int64_t type, double hz, float q, float gain) {
    setType(bandSet, band, type);
    set(bandIndex(BandField::kFreq, bandSet, band), frequencyValue(hz));
    set(bandIndex(BandField::kQ, bandSet, band), q);
    set(bandIndex(BandField::kGain, bandSet, band), gain);
  }
  void setRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
  void setQuil(bool on) { set(kQUIL, paramLongToCont(on ? 1 : 0, 2)); }
};

// |H(e^jw)|² of a section at f Hz and rate fs, in long double.
inline long double powerGain(const BiquadCoefficients& k, long double f, long double fs) {
  const long double w = -2.0L * 3.141592653589793238462643383279502884L * f / fs;
  const std::complex<long double> z1 = std::polar(1.0L, w), z2 = z1 * z1;
  const std::complex<long double> h = (static_cast<long double>(k.b0) + static_cast<long double>(k.b1) * z1 +
                                       static_cast<long double>(k.b2) * z2) /
                                      (1.0L + static_cast<long double>(k.a1) * z1 + static_cast<long double>(k.a2) * z2);
  return std::norm(h);
}

inline double decibels(long double power) { return static_cast<double>(10.0L * std::log10(power)); }
