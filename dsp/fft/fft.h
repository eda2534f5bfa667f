// In-place split-radix FFTs of power-of-two sizes, one function per size.
//
//   fftr8_<N>      forward real transform of N doubles (2 … 65536)
//   fftr8_un<N>    unnormalised inverse real transform (4 … 65536)
//   fftr8_mul<N>   spectrum product a := a · b, bin by bin (2 … 65536)
//   fftr8_scale<N> normalisation before the inverse (2 … 65536)
//   fftc8_<N>, fftc8_un<N>      complex transforms (2 … 32768, 4 … 32768)
//   fftc8_mul<N>, fftc8_scale<N> complex product and 1/N scaling (2 … 8192)
//
// The two-lane twins carry "SSE" after the family prefix (fftr8SSE_65536) and
// run two independent transforms at once, one per lane of double2, giving in
// each lane exactly the bits of the scalar form.  Their arrays must be
// 16-byte aligned.  The complex twins go up to 16384 points.
//
// Forward: X_k = Σ x_j e^(+2πijk/N).  Inverse: x_j = Σ X_k e^(−2πijk/N),
// without the factor 1/N.
//
// Real data of N points lives in the interleaved-halves layout: a[2m] = x_m
// and a[2m+1] = x_(m+N/2).  Its spectrum: a[0] = X_0, a[1] = X_(N/2), and each
// pair (a[p], a[p+1]) for even p ≥ 2 holds bin fftfreq_r(p, N), which may lie
// above N/2 (then it is the conjugate of bin N − f).  Complex spectra hold bin
// fftfreq_c(i, N) at position i.
//
// fftr8_un<N>(fftr8_scale<N>(fftr8_<N>(x))) = x, and with fftr8_mul<N> of two
// such spectra before the inverse, the circular convolution of x and y.
// Scaling must come before the inverse: the inverse counts DC and Nyquist
// once and every pair once.
#pragma once

#include "dsp/fft/fft_roots.h"
#include "dsp/fft/fft_sizes.h"
#include "dsp/fft/fft_types.h"

// ---- real transforms --------------------------------------------------------
#define VELORA_FFT_DECLARE_REAL(N) \
  void fftr8_##N(double* a); \
  void fftr8_mul##N(double* a, const double* b); \
  void fftr8_scale##N(double* a); \
  void fftr8SSE_##N(double2* a); \
  void fftr8SSE_mul##N(double2* a, const double2* b); \
  void fftr8SSE_scale##N(double2* a);
#define VELORA_FFT_DECLARE_REAL_INVERSE(N) \
  void fftr8_un##N(double* a); \
  void fftr8SSE_un##N(double2* a);
VELORA_FFT_SIZES_2_TO_65536(VELORA_FFT_DECLARE_REAL)
VELORA_FFT_SIZES_4_TO_65536(VELORA_FFT_DECLARE_REAL_INVERSE)

// Any n that is a multiple of 4, at least 8 (mul) or 4 (scale): a[0] and
// a[1] times c, the pairs times 2c.
void fftr8_mul(double* a, const double* b, unsigned int n);
void fftr8_scale(double* a, unsigned int n, double c);
void fftr8SSE_mul(double2* a, const double2* b, unsigned int n);
void fftr8SSE_scale(double2* a, unsigned int n, double c);

// ---- complex transforms -----------------------------------------------------
#define VELORA_FFT_DECLARE_COMPLEX(N) void fftc8_##N(complex8* a);
#define VELORA_FFT_DECLARE_COMPLEX_INVERSE(N) void fftc8_un##N(complex8* a);
#define VELORA_FFT_DECLARE_COMPLEX_SSE(N) void fftc8SSE_##N(complex8SSE* a);
#define VELORA_FFT_DECLARE_COMPLEX_SSE_INVERSE(N) void fftc8SSE_un##N(complex8SSE* a);
#define VELORA_FFT_DECLARE_COMPLEX_PRODUCT(N) \
  void fftc8_mul##N(complex8* a, const complex8* b); \
  void fftc8_scale##N(complex8* a); \
  void fftc8SSE_mul##N(complex8SSE* a, const complex8SSE* b); \
  void fftc8SSE_scale##N(complex8SSE* a);
VELORA_FFT_SIZES_2_TO_32768(VELORA_FFT_DECLARE_COMPLEX)
VELORA_FFT_SIZES_4_TO_32768(VELORA_FFT_DECLARE_COMPLEX_INVERSE)
VELORA_FFT_SIZES_2_TO_16384(VELORA_FFT_DECLARE_COMPLEX_SSE)
VELORA_FFT_SIZES_4_TO_16384(VELORA_FFT_DECLARE_COMPLEX_SSE_INVERSE)
VELORA_FFT_SIZES_2_TO_8192(VELORA_FFT_DECLARE_COMPLEX_PRODUCT)

// Any even n of at least 2.
void fftc8_mul(complex8* a, const complex8* b, unsigned int n);
void fftc8_scale(complex8* a, unsigned int n, double c);
void fftc8SSE_mul(complex8SSE* a, const complex8SSE* b, unsigned int n);
void fftc8SSE_scale(complex8SSE* a, unsigned int n, double c);

// ---- passes -----------------------------------------------------------------
// One split-radix pass over an N-point array with the root table of N
// (fftc8_roots<N>() or fftc8SSE_roots<N>()) and n = N/8.  The plain forms
// serve N = 32 … 512, the "big" forms N ≥ 1024 (complex up to 32768, real up
// to 65536).
void fftc8_pass(complex8* a, const complex8* w, unsigned int n);
void cpassbig(complex8* a, const complex8* w, unsigned int n);
void upass(complex8* a, const complex8* w, unsigned int n);
void upassbig(complex8* a, const complex8* w, unsigned int n);
void rpass(double* a, const complex8* w, unsigned int n);
void rpassbig(double* a, const complex8* w, unsigned int n);
void vpass(double* a, const complex8* w, unsigned int n);
void vpassbig(double* a, const complex8* w, unsigned int n);
void fftc8SSE_pass(complex8SSE* a, const complex8SSE* w, unsigned int n);
void cpassbigSSE(complex8SSE* a, const complex8SSE* w, unsigned int n);
void upassSSE(complex8SSE* a, const complex8SSE* w, unsigned int n);
void upassbigSSE(complex8SSE* a, const complex8SSE* w, unsigned int n);
void rpassSSE(double2* a, const complex8SSE* w, unsigned int n);
void rpassbigSSE(double2* a, const complex8SSE* w, unsigned int n);
void vpassSSE(double2* a, const complex8SSE* w, unsigned int n);
void vpassbigSSE(double2* a, const complex8SSE* w, unsigned int n);

// ---- spectrum order ---------------------------------------------------------
// The bin held at position i of a complex spectrum of n points, and at double
// position i of a real one (n a power of two, i < n).
extern "C" {
unsigned int fftfreq_c(unsigned int i, unsigned int n);
unsigned int fftfreq_r(unsigned int i, unsigned int n);
}

// The constant (0.5, 0.5).
inline constexpr double2 halvesSSE{0.5};
