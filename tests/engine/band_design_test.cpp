// Band sections against the textbook bilinear designs, computed here in long
// double from their analog prototypes, and against their defining response
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "engine/linear_phase/band_design.h"
#include "engine/parameter_index.h"

namespace {

using LD = long double;
const LD kPi = 3.141592653589793238462643383279502884L;

struct Ref {
  LD b0, b1, b2, a1, a2;
};

// Second-order sections from the bilinear transform of the analog prototypes,
// normalised by a0.
Ref reference(int shape, LD f, LD Q, LD gainDb, LD fs) {
  const LD w = 2 * kPi * f / fs;
  const LD c = std::cos(w), s = std::sin(w);
  const LD A = std::pow(10.0L, gainDb / 40);
  const LD alpha = s / (2 * Q);
  const LD sqA = std::sqrt(A);
  LD b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (shape) {
    case kLowCut12: {  // first-order high-pass: (1 - z^-1) K / ((K+1) + (1-K) z^-1), K = cot(w/2)
      const LD K = 1 / std::tan(w / 2);
      b0 = K, b1 = -K, a0 = K + 1, a1 = 1 - K;
      break;
    }
    case kHiCut12: {
      const LD K = 1 / std::tan(w / 2);
      b0 = 1, b1 = 1, a0 = K + 1, a1 = 1 - K;
      break;
    }
    case kLowCut24:
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
      break;
    case kHiCut24:
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
      break;
    case kPeaking:
      b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * c,
      a2 = 1 - alpha / A;
      break;
    case kLowShelf:
      b0 = A * ((A + 1) - (A - 1) * c + 2 * sqA * alpha);
      b1 = 2 * A * ((A - 1) - (A + 1) * c);
      b2 = A * ((A + 1) - (A - 1) * c - 2 * sqA * alpha);
      a0 = (A + 1) + (A - 1) * c + 2 * sqA * alpha;
      a1 = -2 * ((A - 1) + (A + 1) * c);
      a2 = (A + 1) + (A - 1) * c - 2 * sqA * alpha;
      break;
    case kHighShelf:
      b0 = A * ((A + 1) + (A - 1) * c + 2 * sqA * alpha);
      b1 = -2 * A * ((A - 1) + (A + 1) * c);
      b2 = A * ((A + 1) + (A - 1) * c - 2 * sqA * alpha);
      a0 = (A + 1) - (A - 1) * c + 2 * sqA * alpha;
      a1 = 2 * ((A - 1) - (A + 1) * c);
      a2 = (A + 1) - (A - 1) * c - 2 * sqA * alpha;
      break;
    default:
      break;
  }
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

LD magnitude(const BiquadCoefficients& k, LD f, LD fs) {
  const std::complex<LD> z1 = std::polar(1.0L, -2 * kPi * f / fs);
  const std::complex<LD> z2 = z1 * z1;
  return std::abs((LD(k.b0) + LD(k.b1) * z1 + LD(k.b2) * z2) /
                  (1.0L + LD(k.a1) * z1 + LD(k.a2) * z2));
}

LD db(LD x) { return 20 * std::log10(x); }

}  // namespace

TEST(BandDesign, EveryShapeMatchesItsPrototype) {
  const double frequencies[] = {20, 120, 1000, 6300, 18000};
  const double qValues[] = {0.0, 0.5, 0.83, 1.0};
  const double gains[] = {-24, -6, 0, 3.5, 24};
  for (int shape = 0; shape <= 6; ++shape)
    for (double fs : {44100.0, 96000.0})
      for (double f : frequencies)
        for (double q : qValues)
          for (double g : gains) {
            const BiquadCoefficients k = designSection(shape, f, q, g, fs);
            const LD Q = shape == kPeaking ? std::pow(20.0L, 2 * LD(q) - 1)
                                           : std::pow(2.0L, 2 * LD(q) - 1.5L);
            const Ref r = reference(shape, f, Q, g, fs);
            const LD tol = 1e-11L;
            ASSERT_NEAR(k.b0, r.b0, tol * (1 + std::fabs(r.b0))) << shape << " " << f << " " << q;
            ASSERT_NEAR(k.b1, r.b1, tol * (1 + std::fabs(r.b1))) << shape << " " << f << " " << q;
            ASSERT_NEAR(k.b2, r.b2, tol * (1 + std::fabs(r.b2))) << shape << " " << f << " " << q;
            ASSERT_NEAR(k.a1, r.a1, tol * (1 + std::fabs(r.a1))) << shape << " " << f << " " << q;
            ASSERT_NEAR(k.a2, r.a2, tol * (1 + std::fabs(r.a2))) << shape << " " << f << " " << q;
          }
}

TEST(BandDesign, DefiningResponsePoints) {
  const double fs = 48000;
  // A peak of g dB per section reaches g at its centre and 0 dB far away.
  BiquadCoefficients peak = designSection(kPeaking, 1000, 0.5, 6, fs);
  EXPECT_NEAR(db(magnitude(peak, 1000, fs)), 6.0, 1e-9);
  EXPECT_NEAR(db(magnitude(peak, 0, fs)), 0.0, 1e-9);
  // Q value 0.5 is Q 1 for a peak, 1/sqrt(2) for every other shape.
  EXPECT_NEAR(designQ(kPeaking, 0.5), 1.0, 1e-15);
  EXPECT_NEAR(designQ(kLowShelf, 0.5), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(designQ(kPeaking, 0.0), 0.05, 1e-15);
  EXPECT_NEAR(designQ(kPeaking, 1.0), 20.0, 1e-12);
  // Shelves: the full gain at their end of the spectrum.
  EXPECT_NEAR(db(magnitude(designSection(kLowShelf, 200, 0.5, -9, fs), 0, fs)), -9.0, 1e-9);
  EXPECT_NEAR(db(magnitude(designSection(kHighShelf, 5000, 0.5, 7, fs), fs / 2, fs)), 7.0, 1e-9);
  // Cuts: -3 dB at their frequency, whatever the gain.
  EXPECT_NEAR(db(magnitude(designSection(kLowCut12, 300, 0.5, 12, fs), 300, fs)), -3.0103, 1e-4);
  EXPECT_NEAR(db(magnitude(designSection(kHiCut24, 3000, 0.5, -5, fs), 3000, fs)), -3.0103, 1e-4);
  // A peak at 0 dB is flat: b0 = 1, b1 = a1, b2 = a2.
  BiquadCoefficients flat = designSection(kPeaking, 1000, 0.7, 0, fs);
  EXPECT_EQ(flat.b0, 1.0);
  EXPECT_EQ(flat.b1, flat.a1);
  EXPECT_EQ(flat.b2, flat.a2);
}

TEST(BandDesign, SwitchedOffShapesAreTheIdentity) {
  for (int step = kFirstBypass; step < 14; ++step) {
    BiquadCoefficients k = designSection(step, 1234, 0.3, 12, 44100);
    EXPECT_EQ(k.b0, 1.0);
    EXPECT_EQ(k.b1, 0.0);
    EXPECT_EQ(k.b2, 0.0);
    EXPECT_EQ(k.a1, 0.0);
    EXPECT_EQ(k.a2, 0.0);
  }
}

TEST(BandDesign, FrequenciesAboveNyquistStayStable) {
  // 20 kHz at a 32 kHz internal rate would put the poles outside the unit circle.
  for (int shape = 0; shape <= 6; ++shape) {
    BiquadCoefficients k = designSection(shape, 20000, 0.5, 6, 32000);
    // Stable second-order section: |a2| < 1 and |a1| < 1 + a2.
    EXPECT_LT(std::fabs(k.a2), 1.0) << shape;
    EXPECT_LT(std::fabs(k.a1), 1.0 + k.a2) << shape;
    EXPECT_EQ(k.b0, designSection(shape, 0.49 * 32000, 0.5, 6, 32000).b0);
  }
  BiquadCoefficients nan = designSection(kPeaking, 1000, 0.5, std::numeric_limits<double>::quiet_NaN(),
                                         44100);
  EXPECT_EQ(nan.b0, 1.0);
  EXPECT_EQ(nan.a1, 0.0);
}
