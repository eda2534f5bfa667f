// Reference transforms by FFTW and the mapping between natural order and the
// library's layouts, for the transform tests.
#pragma once

#include <complex>
#include <vector>

#include "dsp/fft/fft.h"

namespace fft_test {

using cvec = std::vector<std::complex<double>>;
using rvec = std::vector<double>;

// Σ x_j e^(sign·2πijk/N), unnormalised, computed by FFTW.
cvec dft(const cvec& x, int sign);

rvec random_real(unsigned n, unsigned seed);
cvec random_complex(unsigned n, unsigned seed);

// Natural time order <-> interleaved halves (a[2m] = x_m, a[2m+1] = x_(m+N/2)).
rvec interleave(const rvec& x);
rvec deinterleave(const rvec& a);

// All N bins of a real signal's transform -> the real spectrum layout.
rvec pack_real_spectrum(const cvec& bins);
// A real spectrum layout -> the N natural-order bins whose e^(−…) transform
// is what the unnormalised real inverse computes: DC and Nyquist whole, each
// pair split evenly between its bin and the mirrored one.
cvec unpack_real_spectrum(const rvec& a);

// Natural order <-> scrambled complex order (position i holds bin fftfreq_c(i, N)).
std::vector<complex8> scramble(const cvec& bins);
cvec unscramble(const std::vector<complex8>& a);

std::vector<complex8> to_complex8(const cvec& x);
cvec from_complex8(const std::vector<complex8>& a);

// max |got − want| / max |want|.
double relative_error(const rvec& got, const rvec& want);
double relative_error(const cvec& got, const cvec& want);

}  // namespace fft_test
