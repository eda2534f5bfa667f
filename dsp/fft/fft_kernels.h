// The split-radix transforms, written once over the element type T: double
// for the scalar library, double2 for the two-lane twins.  The named entry
// points in the .cpp files instantiate these templates per size.
//
// Conventions: forward X_k = Σ x_j e^(+2πijk/N); the inverse uses e^(−2πijk/N)
// and does not normalise.  Complex spectra come out in the order of
// fftfreq_c; real data of N points is kept in the interleaved-halves layout
// (a[2m] = x_m, a[2m+1] = x_(m+N/2)) and its spectrum in the order of
// fftfreq_r.  Everything works in place.
#pragma once

#include "dsp/fft/fft_roots.h"
#include "dsp/fft/fft_types.h"

#define VELORA_FFT_INLINE inline __attribute__((always_inline))

namespace fft_detail {

constexpr double kSqrtHalf = 0.7071067811865476;
constexpr double kCosPi8 = 0.9238795325112867;
constexpr double kSinPi8 = 0.3826834323650898;

template <typename T>
VELORA_FFT_INLINE cplx<T> add(cplx<T> a, cplx<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename T>
VELORA_FFT_INLINE cplx<T> sub(cplx<T> a, cplx<T> b) {
  return {a.re - b.re, a.im - b.im};
}
template <typename T>
VELORA_FFT_INLINE cplx<T> mul(cplx<T> a, cplx<T> w) {
  return {a.re * w.re - a.im * w.im, a.re * w.im + a.im * w.re};
}
// a · conj(w)
template <typename T>
VELORA_FFT_INLINE cplx<T> mul_conj(cplx<T> a, cplx<T> w) {
  return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im};
}
template <typename T>
VELORA_FFT_INLINE cplx<T> root(double re, double im) {
  return {T(re), T(im)};
}

// ---------------------------------------------------------------------------
// Butterflies.  Each works on the quadruple j, j+q, j+2q, j+3q of an N-point
// pass (q = N/4) with the root w = e^(2πij/N); run<false> is the form for
// j = 0, whose root is 1 and needs no multiplication.

// Complex forward: the lower half gets the N/2-point signal of the even bins,
// the third quarter the signal of bins 4k+1, the fourth that of bins 4k−1.
template <typename T>
struct ForwardComplex {
  using Root = cplx<T>;
  cplx<T>* a;
  unsigned q;

  template <bool kRotate>
  VELORA_FFT_INLINE void run(unsigned j, Root w) const {
    const cplx<T> x0 = a[j], x1 = a[j + q], x2 = a[j + 2 * q], x3 = a[j + 3 * q];
    const cplx<T> d = sub(x0, x2), e = sub(x1, x3);
    a[j] = add(x0, x2);
    a[j + q] = add(x1, x3);
    const cplx<T> plus{d.re - e.im, d.im + e.re};   // d + i·e
    const cplx<T> minus{d.re + e.im, d.im - e.re};  // d − i·e
    if constexpr (kRotate) {
      a[j + 2 * q] = mul(plus, w);
      a[j + 3 * q] = mul_conj(minus, w);
    } else {
      a[j + 2 * q] = plus;
      a[j + 3 * q] = minus;
    }
  }
};

// Complex inverse: undoes ForwardComplex up to a factor 2.
template <typename T>
struct InverseComplex {
  using Root = cplx<T>;
  cplx<T>* a;
  unsigned q;

  template <bool kRotate>
  VELORA_FFT_INLINE void run(unsigned j, Root w) const {
    const cplx<T> y0 = a[j], y1 = a[j + q];
    cplx<T> p = a[j + 2 * q], r = a[j + 3 * q];
    if constexpr (kRotate) {
      p = mul_conj(p, w);
      r = mul(r, w);
    }
    const cplx<T> s = add(p, r), d = sub(p, r);
    a[j] = add(y0, s);
    a[j + 2 * q] = sub(y0, s);
    a[j + q] = {y1.re + d.im, y1.im - d.re};      // y1 − i·d
    a[j + 3 * q] = {y1.re - d.im, y1.im + d.re};  // y1 + i·d
  }
};

// Real forward on N values in the interleaved-halves layout (b = a + N/2):
// the lower half becomes the N/2-point layout of x_m + x_(m+N/2), the upper
// half the N/4 complex values whose transform gives bins 4k+1.
template <typename T>
struct ForwardReal {
  using Root = cplx<T>;
  T* a;
  unsigned q;

  template <bool kRotate>
  VELORA_FFT_INLINE void run(unsigned p, Root w) const {
    T* b = a + 2 * q;
    const T ar = a[2 * p], ai = a[2 * p + 1], br = b[2 * p], bi = b[2 * p + 1];
    a[2 * p] = ar + ai;
    a[2 * p + 1] = br + bi;
    cplx<T> z{ar - ai, br - bi};
    if constexpr (kRotate) z = mul(z, w);
    b[2 * p] = z.re;
    b[2 * p + 1] = z.im;
  }
};

// Real inverse: undoes ForwardReal up to a factor 2.
template <typename T>
struct InverseReal {
  using Root = cplx<T>;
  T* a;
  unsigned q;

  template <bool kRotate>
  VELORA_FFT_INLINE void run(unsigned p, Root w) const {
    T* b = a + 2 * q;
    const T lo = a[2 * p], hi = a[2 * p + 1];
    cplx<T> z{b[2 * p], b[2 * p + 1]};
    if constexpr (kRotate) z = mul_conj(z, w);
    a[2 * p] = lo + z.re;
    a[2 * p + 1] = lo - z.re;
    b[2 * p] = hi + z.im;
    b[2 * p + 1] = hi - z.im;
  }
};

// ---------------------------------------------------------------------------
// Passes over all N/4 quadruples, n = N/8.

// Quarter-circle table: w_j is entry j−1.
template <typename B>
VELORA_FFT_INLINE void small_pass(B bfly, const typename B::Root* w, unsigned n) {
  bfly.template run<false>(0, {});
  for (unsigned j = 1; j < 2 * n; ++j) bfly.template run<true>(j, w[j - 1]);
}

// Eighth-circle table: j < N/8 reads entry j−1, j = N/8 is (√½, √½), and
// j = N/4 − e > N/8 takes entry e−1 with its components swapped.  Each table
// entry serves the butterflies j and N/4 − j together.
template <typename B>
VELORA_FFT_INLINE void big_pass(B bfly, const typename B::Root* w, unsigned n) {
  using Root = typename B::Root;
  bfly.template run<false>(0, {});
  for (unsigned k = 1; k < n; ++k) {
    const Root r = w[k - 1];
    bfly.template run<true>(k, r);
    bfly.template run<true>(2 * n - k, Root{r.im, r.re});
  }
  bfly.template run<true>(n, root<decltype(Root::re)>(kSqrtHalf, kSqrtHalf));
}

// Passes of N ≤ 16 with their roots as constants.
template <unsigned N, typename B>
VELORA_FFT_INLINE void constant_pass(B bfly) {
  using T = decltype(B::Root::re);
  bfly.template run<false>(0, {});
  if constexpr (N == 8) {
    bfly.template run<true>(1, root<T>(kSqrtHalf, kSqrtHalf));
  } else if constexpr (N == 16) {
    bfly.template run<true>(1, root<T>(kCosPi8, kSinPi8));
    bfly.template run<true>(2, root<T>(kSqrtHalf, kSqrtHalf));
    bfly.template run<true>(3, root<T>(kSinPi8, kCosPi8));
  } else {
    static_assert(N == 4);
  }
}

template <unsigned N, typename B>
VELORA_FFT_INLINE void pass(B bfly, const RootTables& roots) {
  using Root = typename B::Root;
  if constexpr (N <= 16) {
    constant_pass<N>(bfly);
  } else if constexpr (N <= 512) {
    small_pass(bfly, roots.table<Root>(N), N / 8);
  } else {
    big_pass(bfly, roots.table<Root>(N), N / 8);
  }
}

// ---------------------------------------------------------------------------
// Transforms.  Each size from kOutOfLine points up is one function that the
// larger sizes call; smaller sizes are inlined into straight-line code.

constexpr unsigned kOutOfLine = 32;

// Two-point butterfly; forward and inverse alike.
template <typename V>
VELORA_FFT_INLINE void two_point(V* a) {
  const V x0 = a[0], x1 = a[1];
  if constexpr (requires { x0.re; }) {
    a[0] = add(x0, x1);
    a[1] = sub(x0, x1);
  } else {
    a[0] = x0 + x1;
    a[1] = x0 - x1;
  }
}

template <typename T, unsigned N>
void forward_complex(cplx<T>* a, const RootTables& roots);
template <typename T, unsigned N>
void inverse_complex(cplx<T>* a, const RootTables& roots);
template <typename T, unsigned N>
void forward_real(T* a, const RootTables& roots);
template <typename T, unsigned N>
void inverse_real(T* a, const RootTables& roots);

// Calls the N-point transform of a part, inlined below kOutOfLine.
#define VELORA_FFT_CALL(family, T, N, a, roots) \
  do { \
    if constexpr ((N) < kOutOfLine) { \
      family##_body<T, (N)>(a, roots); \
    } else { \
      family<T, (N)>(a, roots); \
    } \
  } while (0)

template <typename T, unsigned N>
VELORA_FFT_INLINE void forward_complex_body(cplx<T>* a, const RootTables& roots) {
  if constexpr (N == 2) {
    two_point(a);
  } else if constexpr (N > 2) {
    pass<N>(ForwardComplex<T>{a, N / 4}, roots);
    VELORA_FFT_CALL(forward_complex, T, N / 4, a + N / 2, roots);
    VELORA_FFT_CALL(forward_complex, T, N / 4, a + 3 * N / 4, roots);
    VELORA_FFT_CALL(forward_complex, T, N / 2, a, roots);
  }
}

template <typename T, unsigned N>
VELORA_FFT_INLINE void inverse_complex_body(cplx<T>* a, const RootTables& roots) {
  if constexpr (N == 2) {
    two_point(a);
  } else if constexpr (N > 2) {
    VELORA_FFT_CALL(inverse_complex, T, N / 2, a, roots);
    VELORA_FFT_CALL(inverse_complex, T, N / 4, a + N / 2, roots);
    VELORA_FFT_CALL(inverse_complex, T, N / 4, a + 3 * N / 4, roots);
    pass<N>(InverseComplex<T>{a, N / 4}, roots);
  }
}

template <typename T, unsigned N>
VELORA_FFT_INLINE void forward_real_body(T* a, const RootTables& roots) {
  if constexpr (N == 2) {
    two_point(a);
  } else {
    pass<N>(ForwardReal<T>{a, N / 4}, roots);
    VELORA_FFT_CALL(forward_real, T, N / 2, a, roots);
    VELORA_FFT_CALL(forward_complex, T, N / 4, reinterpret_cast<cplx<T>*>(a + N / 2), roots);
  }
}

template <typename T, unsigned N>
VELORA_FFT_INLINE void inverse_real_body(T* a, const RootTables& roots) {
  if constexpr (N == 2) {
    two_point(a);
  } else {
    VELORA_FFT_CALL(inverse_complex, T, N / 4, reinterpret_cast<cplx<T>*>(a + N / 2), roots);
    VELORA_FFT_CALL(inverse_real, T, N / 2, a, roots);
    pass<N>(InverseReal<T>{a, N / 4}, roots);
  }
}

#undef VELORA_FFT_CALL

template <typename T, unsigned N>
void forward_complex(cplx<T>* a, const RootTables& roots) {
  forward_complex_body<T, N>(a, roots);
}
template <typename T, unsigned N>
void inverse_complex(cplx<T>* a, const RootTables& roots) {
  inverse_complex_body<T, N>(a, roots);
}
template <typename T, unsigned N>
void forward_real(T* a, const RootTables& roots) {
  forward_real_body<T, N>(a, roots);
}
template <typename T, unsigned N>
void inverse_real(T* a, const RootTables& roots) {
  inverse_real_body<T, N>(a, roots);
}

// ---------------------------------------------------------------------------
// Spectrum products and normalisation.

// a[k] := a[k] · b[k] for n complex values.
template <typename T>
VELORA_FFT_INLINE void multiply_complex(cplx<T>* a, const cplx<T>* b, unsigned n) {
  for (unsigned k = 0; k < n; ++k) a[k] = mul(a[k], b[k]);
}

// Real spectra of n values: DC and Nyquist are real, every pair after them
// is one complex bin.
template <typename T>
VELORA_FFT_INLINE void multiply_real(T* a, const T* b, unsigned n) {
  a[0] = a[0] * b[0];
  a[1] = a[1] * b[1];
  multiply_complex(reinterpret_cast<cplx<T>*>(a + 2), reinterpret_cast<const cplx<T>*>(b + 2),
                   (n - 2) / 2);
}

template <typename T>
VELORA_FFT_INLINE void scale_complex(cplx<T>* a, unsigned n, double c) {
  const T f(c);
  for (unsigned k = 0; k < n; ++k) a[k] = {a[k].re * f, a[k].im * f};
}

// DC and Nyquist times c, every pair times 2c: the factor 2 carries the
// mirrored half of the spectrum that the pairs stand for.
template <typename T>
VELORA_FFT_INLINE void scale_real(T* a, unsigned n, double c) {
  const T f(c), f2(2.0 * c);
  a[0] = a[0] * f;
  a[1] = a[1] * f;
  for (unsigned k = 2; k < n; ++k) a[k] = a[k] * f2;
}

}  // namespace fft_detail
