/*
 * Cuts the time-domain kernel into partition spectra for the FIR stage and multiplies spectra bin
 * by bin. partitionLayout fixes L, F and P from N and B. partitionKernel copies each run of taps
 * out of the interleaved 2N-point layout into its own zeroed F-point buffer, then transforms and
 * scales it. multiplyAccumulate adds one block's spectrum times one partition's into an
 * accumulator.
 */
#include "engine/linear_phase/kernel_partitions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/linear_phase/real_transforms.h"

PartitionLayout partitionLayout(int64_t n, int64_t b) {
  const int64_t l = b / 2;
  // Example: B = 512 gives L = 256 and F = bit_ceil(512) = 512; with N = 8192, P = (8192 + 255) /
  // 256 = 32.
  const int64_t f = std::max<int64_t>(kSmallestTransform, static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(2 * l))));
  // Taps 0 … N: when L divides N the last partition takes tap N as its
  // (L + 1)-th.
  return {l, f, (n + l - 1) / l};
}

void partitionKernel(const double2* taps, int64_t n, const PartitionLayout& layout,
                     double2* spectra) {
  const RealTransforms<double2>& t = transformsOfSize<double2>(layout.points);
  for (int64_t p = 0; p < layout.count; ++p) {
    double2* s = spectra + p * layout.points;
    std::memset(static_cast<void*>(s), 0, static_cast<size_t>(layout.points) * sizeof(double2));
    const int64_t first = p * layout.block;
    // Every partition but the last holds L taps; the last runs on to tap N, so it holds L + 1 taps
    // when L divides N.
    const int64_t last = p + 1 == layout.count ? n : first + layout.block - 1;
    for (int64_t m = first; m <= last; ++m)
      s[interleavedSlot(m - first, layout.points)] = taps[interleavedSlot(m, 2 * n)];
    t.forward(s);
    t.scale(s);
  }
}

void multiplyAccumulate(double2* acc, const double2* x, const double2* h, int64_t points) {
  __m128d* a = reinterpret_cast<__m128d*>(acc);
  const __m128d* u = reinterpret_cast<const __m128d*>(x);
  const __m128d* k = reinterpret_cast<const __m128d*>(h);
  a[0] = _mm_add_pd(a[0], _mm_mul_pd(u[0], k[0]));
  a[1] = _mm_add_pd(a[1], _mm_mul_pd(u[1], k[1]));
  for (int64_t i = 2; i < points; i += 2) {
    const __m128d xr = u[i], xi = u[i + 1], hr = k[i], hi = k[i + 1];
    a[i] = _mm_add_pd(a[i], _mm_sub_pd(_mm_mul_pd(xr, hr), _mm_mul_pd(xi, hi)));
    a[i + 1] = _mm_add_pd(a[i + 1], _mm_add_pd(_mm_mul_pd(xr, hi), _mm_mul_pd(xi, hr)));
  }
}
