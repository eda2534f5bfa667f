// The named complex transforms, products and scalings, scalar and two-lane.
#include "dsp/fft/fft.h"
#include "dsp/fft/fft_kernels.h"

using fft_detail::root_tables;

// Each size gets a named entry point that instantiates the shared template; root_tables() supplies
// the root tables that passes above 16 points read.
#define VELORA_FFT_DEFINE_COMPLEX(N) \
  void fftc8_##N(complex8* a) { fft_detail::forward_complex<double, N>(a, root_tables()); }
#define VELORA_FFT_DEFINE_COMPLEX_INVERSE(N) \
  void fftc8_un##N(complex8* a) { fft_detail::inverse_complex<double, N>(a, root_tables()); }
#define VELORA_FFT_DEFINE_COMPLEX_SSE(N) \
  void fftc8SSE_##N(complex8SSE* a) { fft_detail::forward_complex<double2, N>(a, root_tables()); }
#define VELORA_FFT_DEFINE_COMPLEX_SSE_INVERSE(N) \
  void fftc8SSE_un##N(complex8SSE* a) { \
    fft_detail::inverse_complex<double2, N>(a, root_tables()); \
  }
// The fixed-size scaling uses 1/N, so the unnormalised inverse run after it gives back the input;
// the product is plain bin by bin, since complex spectra have no real-only DC or Nyquist slots.
#define VELORA_FFT_DEFINE_COMPLEX_PRODUCT(N) \
  void fftc8_mul##N(complex8* a, const complex8* b) { fft_detail::multiply_complex(a, b, N); } \
  void fftc8SSE_mul##N(complex8SSE* a, const complex8SSE* b) { \
    fft_detail::multiply_complex(a, b, N); \
  } \
  void fftc8_scale##N(complex8* a) { fft_detail::scale_complex(a, N, 1.0 / N); } \
  void fftc8SSE_scale##N(complex8SSE* a) { fft_detail::scale_complex(a, N, 1.0 / N); }

// These size lists must match the declaring macros in fft.h, or a declared entry point has no
// definition at link time.
VELORA_FFT_SIZES_2_TO_32768(VELORA_FFT_DEFINE_COMPLEX)
VELORA_FFT_SIZES_4_TO_32768(VELORA_FFT_DEFINE_COMPLEX_INVERSE)
VELORA_FFT_SIZES_2_TO_16384(VELORA_FFT_DEFINE_COMPLEX_SSE)
VELORA_FFT_SIZES_4_TO_16384(VELORA_FFT_DEFINE_COMPLEX_SSE_INVERSE)
VELORA_FFT_SIZES_2_TO_8192(VELORA_FFT_DEFINE_COMPLEX_PRODUCT)

void fftc8_mul(complex8* a, const complex8* b, unsigned int n) {
  fft_detail::multiply_complex(a, b, n);
}
// c is applied as given, so a caller normalising an n-point transform by hand passes 1.0/n.
void fftc8_scale(complex8* a, unsigned int n, double c) { fft_detail::scale_complex(a, n, c); }
void fftc8SSE_mul(complex8SSE* a, const complex8SSE* b, unsigned int n) {
  fft_detail::multiply_complex(a, b, n);
}
void fftc8SSE_scale(complex8SSE* a, unsigned int n, double c) {
  fft_detail::scale_complex(a, n, c);
}
