// Element types of the transforms: a plain double, a two-lane double vector,
// and complex numbers over either.
//
// The two-lane type is a thin value type over one SSE2 register.  Its
// operators are lane-wise and round exactly like the scalar ones, so an
// algorithm written once over the element type gives, in each lane, the very
// bits the scalar form gives (contraction into FMA is off for the build).
#pragma once

#include <emmintrin.h>

// Two doubles in one 16-byte vector, lane 0 first.  Arrays of it must be
// 16-byte aligned (the type's alignment sees to that for arrays the compiler
// places; heap blocks come from AlignedBuffer).
struct double2 {
  __m128d v;

  double2() = default;
  constexpr double2(__m128d x) : v(x) {}  // implicit: it is the same value
  // The same value in both lanes.
  constexpr explicit double2(double both) : v{both, both} {}
  constexpr double2(double lane0, double lane1) : v{lane0, lane1} {}

  double lane0() const { return _mm_cvtsd_f64(v); }
  double lane1() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

  friend double2 operator+(double2 a, double2 b) { return _mm_add_pd(a.v, b.v); }
  friend double2 operator-(double2 a, double2 b) { return _mm_sub_pd(a.v, b.v); }
  friend double2 operator*(double2 a, double2 b) { return _mm_mul_pd(a.v, b.v); }
  // Sign flip of both lanes, exact like the scalar negation.
  friend double2 operator-(double2 a) { return _mm_xor_pd(a.v, _mm_set1_pd(-0.0)); }
};
static_assert(sizeof(double2) == 16 && alignof(double2) == 16);

// Real part, then imaginary part.
template <typename T>
struct cplx {
  T re;
  T im;
};

// One complex double.
using complex8 = cplx<double>;
// Two complex doubles, one per lane: a vector of real parts, then a vector of
// imaginary parts.
using complex8SSE = cplx<double2>;
static_assert(sizeof(complex8) == 16 && sizeof(complex8SSE) == 32);
