#include "engine/linear_phase/band_design.h"

#include <cmath>

#include "engine/curve_math.h"
#include "engine/parameter_index.h"

namespace {

constexpr double kGuard = 1e-18;

// Flushes magnitudes too small to matter to zero; leaves others as they are
// but for rounding.  Needs contraction off to do what it says.
inline double guard(double x) { return (x + kGuard) - kGuard; }

constexpr BiquadShape kShapes[kFirstBypass] = {
    BiquadShape::kHighPass1, BiquadShape::kHighPass2, BiquadShape::kLowShelf,
    BiquadShape::kPeaking,   BiquadShape::kHighShelf, BiquadShape::kLowPass1,
    BiquadShape::kLowPass2,
};

}  // namespace

BiquadCoefficients designSection(int64_t step, double f, double q, double gainDb, double fs) {
  if (step < 0 || step >= kFirstBypass) return kIdentitySection;
  const BiquadCoefficients raw = designBiquad(kShapes[step], f, designQ(step, q), gainDb, fs);
  const BiquadCoefficients r{guard(raw.b0), guard(raw.b1), guard(raw.b2), guard(raw.a1),
                             guard(raw.a2)};
  return isFinite(r) ? r : kIdentitySection;
}

float sectionCurveDb(const BiquadCoefficients& c, double cw, double sw, double c2, double s2) {
  return finiteCurveDb(20.0f * std::log10(squaredMagnitude(c, cw, sw, c2, s2)));
}
