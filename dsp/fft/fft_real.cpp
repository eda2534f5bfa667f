// The named real transforms, products and scalings, scalar and two-lane.
#include "dsp/fft/fft.h"
#include "dsp/fft/fft_kernels.h"

using fft_detail::root_tables;

// For one size N: the scalar and two-lane forward real transforms on the shared root tables, the
// product and the scaling with the size fixed at N, and the scaling with factor 1/N (N = 8 gives
// fftr8_scale8 with 0.125).
#define VELORA_FFT_DEFINE_REAL(N) \
  void fftr8_##N(double* a) { fft_detail::forward_real<double, N>(a, root_tables()); } \
  void fftr8SSE_##N(double2* a) { fft_detail::forward_real<double2, N>(a, root_tables()); } \
  void fftr8_mul##N(double* a, const double* b) { fft_detail::multiply_real(a, b, N); } \
  void fftr8SSE_mul##N(double2* a, const double2* b) { fft_detail::multiply_real(a, b, N); } \
  void fftr8_scale##N(double* a) { fft_detail::scale_real(a, N, 1.0 / N); } \
  void fftr8SSE_scale##N(double2* a) { fft_detail::scale_real(a, N, 1.0 / N); }
// The inverses start at 4, so size 2 has a forward transform, a product and a scaling but no
// inverse.
#define VELORA_FFT_DEFINE_REAL_INVERSE(N) \
  void fftr8_un##N(double* a) { fft_detail::inverse_real<double, N>(a, root_tables()); } \
  void fftr8SSE_un##N(double2* a) { fft_detail::inverse_real<double2, N>(a, root_tables()); }

VELORA_FFT_SIZES_2_TO_65536(VELORA_FFT_DEFINE_REAL)
VELORA_FFT_SIZES_4_TO_65536(VELORA_FFT_DEFINE_REAL_INVERSE)

void fftr8_mul(double* a, const double* b, unsigned int n) { fft_detail::multiply_real(a, b, n); }
// The same operations with the size, and for scaling the factor, given at run time.
void fftr8_scale(double* a, unsigned int n, double c) { fft_detail::scale_real(a, n, c); }
void fftr8SSE_mul(double2* a, const double2* b, unsigned int n) {
  fft_detail::multiply_real(a, b, n);
}
void fftr8SSE_scale(double2* a, unsigned int n, double c) { fft_detail::scale_real(a, n, c); }
