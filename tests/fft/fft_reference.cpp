/*
 * Supplies the reference side of the transform tests: seeded random inputs, exact spectra from
 * FFTW, and conversions between natural order and the library's layouts. A test builds input with
 * random_real or random_complex and moves it into a library layout with interleave, to_complex8 or
 * scramble. It runs a transform, maps the result back with deinterleave, unscramble or
 * unpack_real_spectrum, and compares it with dft through relative_error. The functions share no
 * state; each returns a fresh vector.
 */
#include "tests/fft/fft_reference.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace fft_test {

// The input is copied because the plan takes non-const pointers; std::complex<double> has the
// layout of double[2], so the casts to fftw_complex hold. FFTW's backward direction uses
// e^(+2πi…), so sign > 0 selects it.
cvec dft(const cvec& x, int sign) {
  const int n = static_cast<int>(x.size());
  cvec in = x, out(x.size());
  fftw_plan plan = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(in.data()),
                                    reinterpret_cast<fftw_complex*>(out.data()),
                                    sign > 0 ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  return out;
}

rvec random_real(unsigned n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  rvec x(n);
  for (double& v : x) v = uniform(rng);
  return x;
}

// Both parts come from one stream of 2n draws, so a seed yields the same signal on every run.
cvec random_complex(unsigned n, unsigned seed) {
  const rvec parts = random_real(2 * n, seed);
  cvec x(n);
  for (unsigned i = 0; i < n; ++i) x[i] = {parts[2 * i], parts[2 * i + 1]};
  return x;
}

// N = 4: [x0, x1, x2, x3] becomes [x0, x2, x1, x3]; an odd last element is dropped.
rvec interleave(const rvec& x) {
  const size_t half = x.size() / 2;
  rvec a;
  for (size_t m = 0; m < half; ++m) {
    a.push_back(x[m]);
    a.push_back(x[m + half]);
  }
  return a;
}

rvec deinterleave(const rvec& a) {
  rvec x;
  for (size_t i = 0; i < a.size(); i += 2) x.push_back(a[i]);
  for (size_t i = 1; i < a.size(); i += 2) x.push_back(a[i]);
  return x;
}

// Only the real parts of DC and Nyquist are kept, since a real signal's transform has no imaginary
// part there; .at throws on an empty vector.
rvec pack_real_spectrum(const cvec& bins) {
  const unsigned n = static_cast<unsigned>(bins.size());
  rvec a{bins.at(0).real(), bins.at(n / 2).real()};
  for (unsigned p = 2; p < n; p += 2) {
    const std::complex<double> bin = bins[fftfreq_r(p, n)];
    a.push_back(bin.real());
    a.push_back(bin.imag());
  }
  return a;
}

cvec unpack_real_spectrum(const rvec& a) {
  const unsigned n = static_cast<unsigned>(a.size());
  // Each bin is written once: pairs never share a bin or its mirror.
  cvec bins(n);
  bins.at(0) = a[0];
  bins.at(n / 2) = a[1];
  for (unsigned p = 2; p < n; p += 2) {
    const unsigned f = fftfreq_r(p, n);
    const std::complex<double> c(a[p], a[p + 1]);
    // Halving is needed because the real inverse reads a pair as both bin f and bin N−f: for N = 4
    // the pair c at positions 2, 3 becomes bins[1] = c/2 and bins[3] = conj(c)/2.
    bins.at(f) = 0.5 * c;
    bins.at(n - f) = 0.5 * std::conj(c);
  }
  return bins;
}

std::vector<complex8> scramble(const cvec& bins) {
  const unsigned n = static_cast<unsigned>(bins.size());
  std::vector<complex8> a(n);
  for (unsigned i = 0; i < n; ++i) {
    const std::complex<double> bin = bins[fftfreq_c(i, n)];
    a[i] = {bin.real(), bin.imag()};
  }
  return a;
}

cvec unscramble(const std::vector<complex8>& a) {
  const unsigned n = static_cast<unsigned>(a.size());
  cvec bins(n);
  for (unsigned i = 0; i < n; ++i) bins[fftfreq_c(i, n)] = {a[i].re, a[i].im};
  return bins;
}

std::vector<complex8> to_complex8(const cvec& x) {
  std::vector<complex8> a(x.size());
  for (size_t i = 0; i < x.size(); ++i) a[i] = {x[i].real(), x[i].imag()};
  return a;
}

cvec from_complex8(const std::vector<complex8>& a) {
  cvec x(a.size());
  for (size_t i = 0; i < a.size(); ++i) x[i] = {a[i].re, a[i].im};
  return x;
}

namespace {
template <typename V>
double relative_error_of(const V& got, const V& want) {
  double worst = 0.0, scale = 0.0;
  for (size_t i = 0; i < want.size(); ++i) {
    // std::abs gives the modulus for complex entries, so complex errors are measured by magnitude.
    worst = std::max(worst, std::abs(got[i] - want[i]));
    scale = std::max(scale, std::abs(want[i]));
  }
  // A length mismatch yields infinity, which fails every EXPECT_LT against the tolerance.
  return got.size() == want.size() ? worst / scale : std::numeric_limits<double>::infinity();
}
}  // namespace

double relative_error(const rvec& got, const rvec& want) { return relative_error_of(got, want); }
double relative_error(const cvec& got, const cvec& want) { return relative_error_of(got, want); }

}  // namespace fft_test
