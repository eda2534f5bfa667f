// The scalar transforms against FFTW in the library's layouts, and the
// identities the engine builds on: round trips, the inverse's weighting of
// DC, Nyquist and pairs, and products as circular convolution.
#include <gtest/gtest.h>

#include "dsp/fft/fft.h"
#include "tests/fft/fft_functions.h"
#include "tests/fft/fft_reference.h"

namespace fft_test {
namespace {

// Bound on the max-norm relative error against FFTW, used for every size.
constexpr double kTolerance = 1e-13;

// Takes the array by value and transforms the copy in place, so callers can pass temporaries and
// their own inputs stay unchanged.
rvec run(RealFn f, rvec a) {
  f(a.data());
  return a;
}

std::vector<complex8> run(ComplexFn f, std::vector<complex8> a) {
  f(a.data());
  return a;
}

TEST(RealTransform, ForwardMatchesFftw) {
  for (const auto& [n, forward] : kRealForward) {
    const rvec x = random_real(n, n);
    // The library's forward transform uses e^(+2πi…), hence sign +1; its input is the interleaved
    // signal and its output the packed spectrum.
    const cvec bins = dft(cvec(x.begin(), x.end()), +1);
    EXPECT_LT(relative_error(run(forward, interleave(x)), pack_real_spectrum(bins)), kTolerance)
        << n;
  }
}

TEST(RealTransform, InverseMatchesFftw) {
  for (const auto& [n, inverse] : kRealInverse) {
    // Any array is a valid spectrum: the inverse reads each pair as one bin
    // and its mirror.
    const rvec spectrum = random_real(n, n + 1);
    // The unpacked bins are conjugate-symmetric, so t is real up to rounding and only its real
    // parts are compared.
    const cvec t = dft(unpack_real_spectrum(spectrum), -1);
    rvec want(n);
    for (unsigned m = 0; m < n; ++m) want[m] = t[m].real();
    // The inverse writes its result in interleaved time order.
    EXPECT_LT(relative_error(deinterleave(run(inverse, spectrum)), want), kTolerance) << n;
  }
}

TEST(RealTransform, ScaleThenInverseRestoresTheSignal) {
  for (const auto& [n, inverse] : kRealInverse) {
    const rvec x = interleave(random_real(n, n + 2));
    rvec a = run(find(kRealForward, n), x);
    find(kRealScale, n)(a.data());
    // Compared in the interleaved layout directly, since the forward input and the inverse output
    // both use it.
    EXPECT_LT(relative_error(run(inverse, a), x), kTolerance) << n;
  }
}

// Without scaling, the inverse of a forward transform is (N/2)·x_m plus half
// of DC and Nyquist: they enter once where each pair stands for two bins.
TEST(RealTransform, InverseWeighsDcAndNyquistByHalf) {
  for (unsigned n : {4u, 16u, 1024u, 65536u}) {
    const rvec x = random_real(n, n + 3);
    double dc = 0.0, nyquist = 0.0;
    for (unsigned m = 0; m < n; ++m) {
      dc += x[m];
      nyquist += (m % 2 ? -x[m] : x[m]);
    }
    rvec want(n);
    // The inverse sums DC, (−1)^m·Nyquist and, for each pair c, Re(c·e^(−2πikm/N)), which is half
    // of the full two-bin sum; this yields (N/2)·x_m + (DC + (−1)^m·Nyquist)/2, with DC = Σx_m and
    // Nyquist = Σ(−1)^m·x_m from the loop above.
    for (unsigned m = 0; m < n; ++m) want[m] = n / 2.0 * x[m] + (dc + (m % 2 ? -nyquist : nyquist)) / 2;
    const rvec got = run(find(kRealInverse, n), run(find(kRealForward, n), interleave(x)));
    EXPECT_LT(relative_error(deinterleave(got), want), kTolerance) << n;
  }
}

// By hand, in e^(+2πi…) form: for N = 2, DC = 3 + 5 = 8 and Nyquist = 3 − 5 = −2; for N = 4 with x
// = 1, 2, 3, 7, X0 = 13, X2 = 1 − 2 + 3 − 7 = −5 and X1 = Σ x_m·i^m = −2 − 5i.
TEST(RealTransform, SmallestSizesByHand) {
  EXPECT_EQ(run(fftr8_2, {3.0, 5.0}), (rvec{8.0, -2.0}));
  // [x0, x2, x1, x3] -> [X0, X2, Re X1, Im X1]
  EXPECT_EQ(run(fftr8_4, {1.0, 3.0, 2.0, 7.0}), (rvec{13.0, -5.0, -2.0, -5.0}));
  // DC 1, Nyquist 2, pair 3 + 4i: x_m = 1 + 2·(−1)^m + Re((3 + 4i)·(−i)^m) gives 6, 3, 0, −5,
  // stored interleaved as 6, 0, 3, −5.
  EXPECT_EQ(run(fftr8_un4, {1.0, 2.0, 3.0, 4.0}), (rvec{6.0, 0.0, 3.0, -5.0}));
  // Only Nyquist set: t_m = (−1)^m, which the layout stores as 1, 1, −1, −1, …
  rvec nyquist(16, 0.0);
  nyquist[1] = 1.0;
  EXPECT_EQ(run(fftr8_un16, nyquist),
            (rvec{1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1}));
}

TEST(ComplexTransform, ForwardMatchesFftw) {
  for (const auto& [n, forward] : kComplexForward) {
    const cvec x = random_complex(n, n);
    // The forward output is in scrambled order, so it is unscrambled before the comparison with
    // the e^(+…) sum.
    const cvec got = unscramble(run(forward, to_complex8(x)));
    EXPECT_LT(relative_error(got, dft(x, +1)), kTolerance) << n;
  }
}

TEST(ComplexTransform, InverseMatchesFftw) {
  for (const auto& [n, inverse] : kComplexInverse) {
    const cvec bins = random_complex(n, n + 1);
    // The inverse reads bins in scrambled order and writes the signal in natural order.
    const cvec got = from_complex8(run(inverse, scramble(bins)));
    EXPECT_LT(relative_error(got, dft(bins, -1)), kTolerance) << n;
  }
}

TEST(ComplexTransform, ScaleThenInverseRestoresTheSignal) {
  for (const auto& [n, scale] : kComplexScale) {
    if (n < 4) continue;
    const std::vector<complex8> x = to_complex8(random_complex(n, n + 2));
    std::vector<complex8> a = run(find(kComplexForward, n), x);
    scale(a.data());
    EXPECT_LT(relative_error(from_complex8(run(find(kComplexInverse, n), a)), from_complex8(x)),
              kTolerance)
        << n;
  }
}

TEST(ComplexTransform, FourPointOrderAndSign) {
  // Position 2 holds bin 1 = e^(+2πi/4) = i.
  const std::vector<complex8> got = run(fftc8_4, {{0, 0}, {1, 0}, {0, 0}, {0, 0}});
  // An impulse at index 1 gives X_k = i^k, that is 1, i, −1, −i; in scrambled order 0, 2, 1, 3
  // this becomes 1, −1, i, −i.
  const double want[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i].re, want[i][0]) << i;
    EXPECT_EQ(got[i].im, want[i][1]) << i;
  }
}

// Direct circular convolution c_m = Σ_j x_j y_(m−j mod N).
template <typename V>
V circular_convolution(const V& x, const V& y) {
  const size_t n = x.size();
  V c(n);
  for (size_t m = 0; m < n; ++m) {
    // (m + n − j) % n keeps the index non-negative in unsigned arithmetic: n = 4, m = 0, j = 1
    // gives 3.
    for (size_t j = 0; j < n; ++j) c[m] += x[j] * y[(m + n - j) % n];
  }
  return c;
}

TEST(Product, RealSpectraConvolveCircularly) {
  for (unsigned n = 4; n <= 1024; n *= 2) {
    const rvec x = random_real(n, n + 4), y = random_real(n, n + 5);
    rvec a = run(find(kRealForward, n), interleave(x));
    const rvec b = run(find(kRealForward, n), interleave(y));
    find(kRealMul, n)(a.data(), b.data());
    // Scaling after the product weights pairs by 2/N and DC and Nyquist by 1/N, which cancels the
    // inverse's uneven weighting, so the result is the convolution itself.
    find(kRealScale, n)(a.data());
    const rvec got = deinterleave(run(find(kRealInverse, n), a));
    EXPECT_LT(relative_error(got, circular_convolution(x, y)), kTolerance) << n;
  }
}

TEST(Product, ComplexSpectraConvolveCircularly) {
  for (unsigned n = 4; n <= 1024; n *= 2) {
    const cvec x = random_complex(n, n + 4), y = random_complex(n, n + 5);
    std::vector<complex8> a = run(find(kComplexForward, n), to_complex8(x));
    const std::vector<complex8> b = run(find(kComplexForward, n), to_complex8(y));
    find(kComplexMul, n)(a.data(), b.data());
    find(kComplexScale, n)(a.data());
    const cvec got = from_complex8(run(find(kComplexInverse, n), a));
    EXPECT_LT(relative_error(got, circular_convolution(x, y)), kTolerance) << n;
  }
}

// Every sized product and scaling against the bin-by-bin formula, and the
// generic forms against the sized ones where their contract covers the size.
TEST(Product, EverySizeIsTheBinByBinProduct) {
  for (const auto& [n, mul] : kRealMul) {
    const rvec a = random_real(n, n + 6), b = random_real(n, n + 7);
    rvec want = a;
    // DC and Nyquist are real and multiply as reals; each pair multiplies as one complex bin.
    want[0] = a[0] * b[0];
    want[1] = a[1] * b[1];
    for (unsigned p = 2; p < n; p += 2) {
      want[p] = a[p] * b[p] - a[p + 1] * b[p + 1];
      want[p + 1] = a[p] * b[p + 1] + a[p + 1] * b[p];
    }
    rvec got = a;
    mul(got.data(), b.data());
    EXPECT_EQ(got, want) << n;
    // The generic product is checked only from 8 up, the sizes its contract covers.
    if (n >= 8) {
      rvec generic = a;
      fftr8_mul(generic.data(), b.data(), n);
      EXPECT_EQ(generic, want) << n;
    }
  }
  for (const auto& [n, mul] : kComplexMul) {
    const std::vector<complex8> a = to_complex8(random_complex(n, n + 6));
    const std::vector<complex8> b = to_complex8(random_complex(n, n + 7));
    std::vector<complex8> got = a, generic = a;
    mul(got.data(), b.data());
    fftc8_mul(generic.data(), b.data(), n);
    for (unsigned k = 0; k < n; ++k) {
      ASSERT_EQ(got[k].re, a[k].re * b[k].re - a[k].im * b[k].im) << n << " " << k;
      ASSERT_EQ(got[k].im, a[k].re * b[k].im + a[k].im * b[k].re) << n << " " << k;
      ASSERT_EQ(generic[k].re, got[k].re) << n << " " << k;
      ASSERT_EQ(generic[k].im, got[k].im) << n << " " << k;
    }
  }
}

TEST(Scale, RealPairsCountTwiceAndComplexOnce) {
  for (const auto& [n, scale] : kRealScale) {
    const rvec a = random_real(n, n + 8);
    rvec want = a;
    // DC and Nyquist take 1/n and pairs take 2/n; for n = 16, a[0] is scaled by 1/16 and a[2] by
    // 1/8.
    for (unsigned k = 0; k < n; ++k) want[k] *= (k < 2 ? 1.0 : 2.0) / n;
    rvec got = a;
    scale(got.data());
    EXPECT_EQ(got, want) << n;
    if (n >= 4) {
      rvec generic = a;
      // The generic form takes the factor 1/n and applies the doubling to pairs itself; it is
      // checked from 4 up.
      fftr8_scale(generic.data(), n, 1.0 / n);
      EXPECT_EQ(generic, want) << n;
    }
  }
  for (const auto& [n, scale] : kComplexScale) {
    const std::vector<complex8> a = to_complex8(random_complex(n, n + 8));
    std::vector<complex8> got = a, generic = a;
    scale(got.data());
    fftc8_scale(generic.data(), n, 1.0 / n);
    for (unsigned k = 0; k < n; ++k) {
      // Exact equality with a division is possible because, for a power-of-two n, 1/n is exact and
      // multiplying by it rounds the same as dividing by n.
      ASSERT_EQ(got[k].re, a[k].re / n) << n << " " << k;
      ASSERT_EQ(got[k].im, a[k].im / n) << n << " " << k;
      ASSERT_EQ(generic[k].re, got[k].re) << n << " " << k;
      ASSERT_EQ(generic[k].im, got[k].im) << n << " " << k;
    }
  }
}

}  // namespace
}  // namespace fft_test
