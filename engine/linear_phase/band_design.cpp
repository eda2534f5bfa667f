#include "engine/linear_phase/band_design.h"

#include <cmath>

#include "engine/curve_math.h"
#include "engine/parameter_index.h"

namespace {

constexpr double kGuard = 1e-18;

// Flushes magnitudes too small to matter to zero; leaves others as they are
// but for rounding.  Needs contraction off to do what it says.
inline double guard(double x) { return (x + kGuard) - kGuard; }

bool finite(const BiquadCoefficients& c) {
  return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) &&
         std::isfinite(c.a1) && std::isfinite(c.a2);
}

}  // namespace

double designQ(int64_t typeStep, double q) {
  if (typeStep == kPeaking) return std::pow(20.0, 2.0 * q - 1.0);
  return std::pow(2.0, 2.0 * q - 1.5);
}

BiquadCoefficients designSection(int64_t step, double f, double q, double gainDb, double fs) {
  if (step < 0 || step >= kFirstBypass) return kIdentitySection;
  // Above Nyquist the section is unstable; keep the design just below it.
  const double limit = 0.49 * fs;
  if (!(f < limit)) f = limit;

  const double Q = designQ(step, q);
  const double w = 6.283185307179586 * f / fs;
  const double A = std::pow(10.0, gainDb / 40.0);
  const double c = std::cos(w);
  const double s = std::sin(w);
  const double K = (1.0 + c) / s;
  const double alpha = s / (2.0 * Q);
  const double beta = (std::sqrt(A) / Q) * s;

  BiquadCoefficients r{};
  switch (step) {
    case kLowCut12:
      r.b0 = guard(K / (K + 1.0));
      r.b1 = (kGuard - K / (K + 1.0)) - kGuard;
      r.b2 = 0.0;
      r.a1 = guard((1.0 - K) / (K + 1.0));
      r.a2 = 0.0;
      break;
    case kLowCut24: {
      const double b0 = (1.0 + c) / (2.0 * (1.0 + alpha));
      r.b0 = guard(b0);
      r.b1 = guard(-2.0 * b0);
      r.b2 = r.b0;
      r.a1 = guard(-2.0 * c / (1.0 + alpha));
      r.a2 = guard((1.0 - alpha) / (1.0 + alpha));
      break;
    }
    case kLowShelf: {
      const double D = (A + 1.0) + (A - 1.0) * c + beta;
      r.b0 = guard(A * ((A + 1.0) - (A - 1.0) * c + beta) / D);
      r.b1 = guard(2.0 * A * ((A - 1.0) - (A + 1.0) * c) / D);
      r.b2 = guard(A * ((A + 1.0) - (A - 1.0) * c - beta) / D);
      r.a1 = guard(-2.0 * ((A - 1.0) + (A + 1.0) * c) / D);
      r.a2 = guard(((A + 1.0) + (A - 1.0) * c - beta) / D);
      break;
    }
    case kPeaking: {
      const double P = 1.0 + alpha / A;
      r.b0 = guard((1.0 + alpha * A) / P);
      r.b1 = guard(-2.0 * c / P);
      r.b2 = guard((1.0 - alpha * A) / P);
      r.a1 = r.b1;
      r.a2 = guard((1.0 - alpha / A) / P);
      break;
    }
    case kHighShelf: {
      const double H = (A + 1.0) - (A - 1.0) * c + beta;
      r.b0 = guard(A * ((A + 1.0) + (A - 1.0) * c + beta) / H);
      r.b1 = guard(-2.0 * A * ((A - 1.0) + (A + 1.0) * c) / H);
      r.b2 = guard(A * ((A + 1.0) + (A - 1.0) * c - beta) / H);
      r.a1 = guard(2.0 * ((A - 1.0) - (A + 1.0) * c) / H);
      r.a2 = guard(((A + 1.0) - (A - 1.0) * c - beta) / H);
      break;
    }
    case kHiCut12:
      r.b0 = guard(1.0 / (K + 1.0));
      r.b1 = r.b0;
      r.b2 = 0.0;
      r.a1 = guard((1.0 - K) / (K + 1.0));
      r.a2 = 0.0;
      break;
    case kHiCut24: {
      const double b0 = (1.0 - c) / (2.0 * (1.0 + alpha));
      r.b0 = guard(b0);
      r.b1 = guard(2.0 * b0);
      r.b2 = r.b0;
      r.a1 = guard(-2.0 * c / (1.0 + alpha));
      r.a2 = guard((1.0 - alpha) / (1.0 + alpha));
      break;
    }
    default:
      return kIdentitySection;
  }
  return finite(r) ? r : kIdentitySection;
}

float sectionCurveDb(const BiquadCoefficients& c, double cw, double sw, double c2, double s2) {
  const double nr = c.b0 + c.b1 * cw + c.b2 * c2;
  const double ni = c.b1 * sw + c.b2 * s2;
  const double dr = 1.0 + c.a1 * cw + c.a2 * c2;
  const double di = c.a1 * sw + c.a2 * s2;
  const float ratio = static_cast<float>((nr * nr + ni * ni) / (dr * dr + di * di));
  return finiteCurveDb(20.0f * std::log10(ratio));
}
