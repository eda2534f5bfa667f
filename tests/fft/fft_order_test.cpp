// Spectrum order (fftfreq_c, fftfreq_r) and the root tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/fft/fft.h"

namespace {

std::vector<unsigned> complex_order(unsigned n) {
  std::vector<unsigned> bins(n);
  for (unsigned i = 0; i < n; ++i) bins[i] = fftfreq_c(i, n);
  return bins;
}

TEST(SpectrumOrder, WorkedOrders) {
  EXPECT_EQ(complex_order(4), (std::vector<unsigned>{0, 2, 1, 3}));
  EXPECT_EQ(complex_order(8), (std::vector<unsigned>{0, 4, 2, 6, 1, 5, 7, 3}));
  EXPECT_EQ(complex_order(16),
            (std::vector<unsigned>{0, 8, 4, 12, 2, 10, 14, 6, 1, 9, 5, 13, 15, 7, 3, 11}));
  std::vector<unsigned> real16;
  for (unsigned i = 0; i < 16; ++i) real16.push_back(fftfreq_r(i, 16));
  // DC, Nyquist, then the pairs X4, X2, X10, X1, X9, X5, X13 (both halves of a pair name the bin).
  EXPECT_EQ(real16,
            (std::vector<unsigned>{0, 8, 4, 4, 2, 2, 10, 10, 1, 1, 9, 9, 5, 5, 13, 13}));
}

TEST(SpectrumOrder, ComplexVisitsEveryBinOnce) {
  for (unsigned n = 1; n <= 65536; n *= 2) {
    std::vector<int> seen(n, 0);
    for (unsigned i = 0; i < n; ++i) {
      const unsigned f = fftfreq_c(i, n);
      ASSERT_LT(f, n) << n << " " << i;
      ++seen[f];
    }
    for (unsigned f = 0; f < n; ++f) ASSERT_EQ(seen[f], 1) << n << " bin " << f;
  }
}

TEST(SpectrumOrder, RealHoldsDcNyquistAndEveryPairOnce) {
  for (unsigned n = 2; n <= 65536; n *= 2) {
    ASSERT_EQ(fftfreq_r(0, n), 0u) << n;
    ASSERT_EQ(fftfreq_r(1, n), n / 2) << n;
    std::vector<int> seen(n / 2, 0);  // bins 1 … N/2−1, as k or N−k
    for (unsigned p = 2; p < n; p += 2) {
      const unsigned f = fftfreq_r(p, n);
      ASSERT_EQ(fftfreq_r(p + 1, n), f) << n << " " << p;
      ASSERT_TRUE(f != 0 && f != n / 2 && f < n) << n << " " << p << " " << f;
      ++seen[f < n / 2 ? f : n - f];
    }
    for (unsigned k = 1; k < n / 2; ++k) ASSERT_EQ(seen[k], 1) << n << " bin " << k;
  }
}

// Entry k−1 holds e^(2πik/N); a quarter circle up to 512 points, an eighth
// from 1024 on.  The two-lane table holds the very same bits in both lanes.
void check_roots(unsigned n, const complex8* table, const complex8SSE* lanes) {
  const unsigned count = n <= 512 ? n / 4 - 1 : n / 8 - 1;
  EXPECT_EQ(fft_detail::root_count(n), count);
  for (unsigned k = 1; k <= count; ++k) {
    const long double angle = 2.0L * 3.141592653589793238462643383279503L * k / n;
    const complex8 w = table[k - 1];
    ASSERT_NEAR(w.re, static_cast<double>(std::cos(angle)), 2e-16) << n << " " << k;
    ASSERT_NEAR(w.im, static_cast<double>(std::sin(angle)), 2e-16) << n << " " << k;
    const complex8SSE v = lanes[k - 1];
    ASSERT_TRUE(v.re.lane0() == w.re && v.re.lane1() == w.re) << n << " " << k;
    ASSERT_TRUE(v.im.lane0() == w.im && v.im.lane1() == w.im) << n << " " << k;
  }
}

TEST(RootTables, EntriesAreTheRootsOfUnity) {
#define VELORA_CHECK_ROOTS(N) check_roots(N, fftc8_roots<N>(), fftc8SSE_roots<N>());
  VELORA_FFT_ROOT_SIZES(VELORA_CHECK_ROOTS)
#undef VELORA_CHECK_ROOTS
}

}  // namespace
