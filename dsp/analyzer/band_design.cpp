#include "dsp/analyzer/band_design.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace analyzer {
namespace {

using Complex = std::complex<double>;

struct Edges {
  double low;
  double high;
};

Edges designEdges(double fs, int order, int design) {
  const double centre = designCentre(design);
  const double half = order == 2 ? 1.0 / 11.0 : 1.0 / 6.0;
  Edges edges{centre * std::exp2(-half), centre * std::exp2(half)};
  // At 44.1 kHz the 20 kHz band's upper third-octave edge (22627 Hz) lies
  // beyond half the rate; that band closes at 21500 Hz instead.
  if (order != 2 && fs == 44100.0 && design == 0) edges.high = 21500.0;
  return edges;
}

// Analog frequency that the bilinear transform maps onto f.
double prewarp(double fs, double f) { return 2.0 * fs * std::tan(std::numbers::pi * f / fs); }

// The two band-pass poles that the low-pass prototype pole p becomes under
// s -> (s^2 + w0^2) / (bw * s).
void bandPassPoles(Complex p, double w0, double bw, Complex& r1, Complex& r2) {
  const Complex root = std::sqrt(p * p * (bw * bw) - 4.0 * w0 * w0);
  r1 = (p * bw + root) * 0.5;
  r2 = (p * bw - root) * 0.5;
}

struct Section {
  double a1 = 0.0;
  double a2 = 0.0;
  double gain = 1.0;
};

// Denominator (1, a1, a2) of the section whose analog poles are s1 and s2
// (a conjugate pair or two real poles), with the peak gain (1 - a2) / 2 that
// makes a lone band-pass section 1 at its centre.
Section sectionFromPoles(double fs, Complex s1, Complex s2) {
  const double k = 2.0 * fs;
  const Complex z1 = (k + s1) / (k - s1);
  const Complex z2 = (k + s2) / (k - s2);
  Section section;
  section.a1 = -(z1 + z2).real();
  section.a2 = (z1 * z2).real();
  section.gain = (1.0 - section.a2) * 0.5;
  return section;
}

// |1 - z^-2| / |1 + a1 z^-1 + a2 z^-2| at the digital frequency w.
double sectionMagnitude(const Section& section, double w) {
  const Complex zinv = std::polar(1.0, -w);
  const Complex num = 1.0 - zinv * zinv;
  const Complex den = 1.0 + section.a1 * zinv + section.a2 * zinv * zinv;
  return std::abs(num / den);
}

BandSection rounded(const Section& section) {
  return {static_cast<float>(section.a1), static_cast<float>(section.a2),
          static_cast<float>(section.gain)};
}

}  // namespace

bool isSupportedRate(float fs) {
  return fs == 44100.0f || fs == 48000.0f || fs == 88200.0f || fs == 96000.0f || fs == 176400.0f ||
         fs == 192000.0f;
}

double designCentre(int design) { return 1000.0 * std::exp2((13.0 - design) / 3.0); }

BandDesign designBand(double fs, int order, int design) {
  const Edges edges = designEdges(fs, order, design);
  const double wLow = prewarp(fs, edges.low);
  const double wHigh = prewarp(fs, edges.high);
  const double w0 = std::sqrt(wLow * wHigh);
  const double bw = wHigh - wLow;

  BandDesign out;
  Complex r1, r2;
  bandPassPoles(-1.0, w0, bw, r1, r2);
  const Section realPole = sectionFromPoles(fs, r1, r2);
  if (order == 2) {
    out.sections[0] = rounded(realPole);
    return out;
  }

  // Third-order Butterworth prototype: poles -1 and -1/2 +- j sqrt(3)/2.  The
  // complex one yields two band-pass poles, each of which pairs with its
  // conjugate (from the conjugate prototype pole) into one section.  The
  // pair nearer the upper edge goes first.
  bandPassPoles(Complex(-0.5, std::sqrt(3.0) * 0.5), w0, bw, r1, r2);
  if (std::abs(r2.imag()) > std::abs(r1.imag())) std::swap(r1, r2);
  Section upper = sectionFromPoles(fs, r1, std::conj(r1));
  Section lower = sectionFromPoles(fs, r2, std::conj(r2));

  // The real-pole section is 1 at the centre by itself; the two complex-pole
  // sections share the gain that brings the cascade to 1 there.
  const double centre = 2.0 * std::atan(w0 / (2.0 * fs));
  const double shared =
      1.0 / std::sqrt(sectionMagnitude(upper, centre) * sectionMagnitude(lower, centre));
  upper.gain = shared;
  lower.gain = shared;
  out.sections[0] = rounded(upper);
  out.sections[1] = rounded(lower);
  out.sections[2] = rounded(realPole);
  return out;
}

}  // namespace analyzer
