// The two-lane twins give, in each lane, the bits of the scalar form for
// that lane's input; and the named passes compose into the named transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/fft/fft.h"
#include "tests/fft/fft_functions.h"
#include "tests/fft/fft_reference.h"

namespace fft_test {
namespace {

// n elements of E filled with random doubles.
template <typename E>
std::vector<E> random_elements(unsigned n, unsigned seed) {
  // Fills n·(sizeof(E)/sizeof(double)) doubles and copies their bytes into n elements. For double2
  // that makes 2n values, so every lane and every complex part gets its own random number. The
  // seed makes each input repeatable.
  const rvec values = random_real(n * static_cast<unsigned>(sizeof(E) / sizeof(double)), seed);
  std::vector<E> a(n);
  std::memcpy(static_cast<void*>(a.data()), values.data(), n * sizeof(E));
  return a;
}

template <typename E>
bool same_bits(const std::vector<E>& a, const std::vector<E>& b) {
  // A byte comparison, so a result counts as equal only when every bit matches, signs of zero
  // included, not merely when it is numerically close.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(E)) == 0;
}

// One lane of two-lane data, as scalar data.
double lane_of(double2 v, int lane) { return lane ? v.lane1() : v.lane0(); }
// The real and imaginary parts of a complex element are taken from the same lane.
complex8 lane_of(complex8SSE v, int lane) { return {lane_of(v.re, lane), lane_of(v.im, lane)}; }
template <typename E>
auto lane_of(const std::vector<E>& a, int lane) {
  // decltype picks the scalar element type: double for double2, and complex8 for complex8SSE.
  std::vector<decltype(lane_of(a[0], lane))> x(a.size());
  for (size_t i = 0; i < a.size(); ++i) x[i] = lane_of(a[i], lane);
  return x;
}

// Lane 0 is kept and lane 1 zeroed, so lane 0's result can be checked against the scalar form
// whatever lane 1 held.
double2 clear_lane1(double2 v) { return {v.lane0(), 0.0}; }
complex8SSE clear_lane1(complex8SSE v) { return {clear_lane1(v.re), clear_lane1(v.im)}; }

// Inputs of one size: two independent random lanes, and lane 1 all zeros.
template <typename E>
std::vector<std::vector<E>> lane_inputs(unsigned n) {
  // Seeding with the size gives each size its own random data. The second input shares lane 0 with
  // the first, so lane 0 must come out the same for both.
  std::vector<E> independent = random_elements<E>(n, n), zero_lane1 = independent;
  for (E& e : zero_lane1) e = clear_lane1(e);
  return {independent, zero_lane1};
}

// vec(a) on two-lane data against scalar(a) on each of its lanes.
template <typename E, typename Vec, typename Scalar>
void expect_lanes_match(unsigned n, Vec vec, Scalar scalar) {
  // The two-lane form runs once on the whole vector. The scalar form then runs on each lane
  // separately, and the two results must agree bit for bit.
  for (const std::vector<E>& input : lane_inputs<E>(n)) {
    std::vector<E> got = input;
    vec(got.data());
    for (int lane = 0; lane < 2; ++lane) {
      auto want = lane_of(input, lane);
      scalar(want.data());
      ASSERT_TRUE(same_bits(lane_of(got, lane), want)) << "size " << n << " lane " << lane;
    }
  }
}

// vec(a, b) against scalar(a, b) on each lane, b with lanes of its own.
template <typename E, typename Vec, typename Scalar>
void expect_lanes_match_product(unsigned n, Vec vec, Scalar scalar) {
  // Seed n+1 keeps b's values apart from the seed-n inputs. b's two lanes also differ, so a form
  // that mixed lanes would give a mismatch.
  const std::vector<E> b = random_elements<E>(n, n + 1);
  for (const std::vector<E>& input : lane_inputs<E>(n)) {
    std::vector<E> got = input;
    vec(got.data(), b.data());
    for (int lane = 0; lane < 2; ++lane) {
      auto want = lane_of(input, lane);
      // The scalar form gets the matching lane of b, not lane 0 for both lanes.
      scalar(want.data(), lane_of(b, lane).data());
      ASSERT_TRUE(same_bits(lane_of(got, lane), want)) << "size " << n << " lane " << lane;
    }
  }
}

// The sized two-lane forms of a family with its scalar forms.
template <typename V, typename S>
struct Twins {
  // Both members are references to the namespace-scope tables, which outlive every Twins built in
  // a test call.
  const V& vec;
  const S& scalar;
};

// Every size of a transform family's two-lane forms against its scalar forms.
template <typename E, typename Forward, typename Inverse, typename Mul, typename Scale>
void expect_family_matches(const Forward& forward, const Inverse& inverse, const Mul& mul,
                           const Scale& scale) {
  // The size comes from each two-lane entry and is then looked up in the scalar table. The
  // two-lane tables stop at or below the scalar tables' limits, so the lookup has a size to find.
  for (const auto& [n, vec] : forward.vec) expect_lanes_match<E>(n, vec, find(forward.scalar, n));
  for (const auto& [n, vec] : inverse.vec) expect_lanes_match<E>(n, vec, find(inverse.scalar, n));
  for (const auto& [n, vec] : mul.vec) {
    expect_lanes_match_product<E>(n, vec, find(mul.scalar, n));
  }
  for (const auto& [n, vec] : scale.vec) expect_lanes_match<E>(n, vec, find(scale.scalar, n));
}

TEST(TwoLane, RealFamiliesMatchTheScalarFormsBitForBit) {
  expect_family_matches<double2>(Twins{kLanesForward, kRealForward},
                                 Twins{kLanesInverse, kRealInverse}, Twins{kLanesMul, kRealMul},
                                 Twins{kLanesScale, kRealScale});
  // The runtime-sized multiply and scale forms take n as an argument. Steps of 4 from 8 to 64 also
  // reach sizes that are not powers of two, such as 12 and 20, with a scale of 0.375.
  for (unsigned n = 8; n <= 64; n += 4) {
    expect_lanes_match_product<double2>(
        n, [n](double2* a, const double2* b) { fftr8SSE_mul(a, b, n); },
        [n](double* a, const double* b) { fftr8_mul(a, b, n); });
    expect_lanes_match<double2>(
        n, [n](double2* a) { fftr8SSE_scale(a, n, 0.375); },
        [n](double* a) { fftr8_scale(a, n, 0.375); });
  }
}

TEST(TwoLane, ComplexFamiliesMatchTheScalarFormsBitForBit) {
  expect_family_matches<complex8SSE>(
      Twins{kComplexLanesForward, kComplexForward}, Twins{kComplexLanesInverse, kComplexInverse},
      Twins{kComplexLanesMul, kComplexMul}, Twins{kComplexLanesScale, kComplexScale});
  // The complex runtime forms step by 2 from 2 to 32, so they too reach sizes that are not powers
  // of two.
  for (unsigned n = 2; n <= 32; n += 2) {
    expect_lanes_match_product<complex8SSE>(
        n, [n](complex8SSE* a, const complex8SSE* b) { fftc8SSE_mul(a, b, n); },
        [n](complex8* a, const complex8* b) { fftc8_mul(a, b, n); });
    expect_lanes_match<complex8SSE>(
        n, [n](complex8SSE* a) { fftc8SSE_scale(a, n, 0.375); },
        [n](complex8* a) { fftc8_scale(a, n, 0.375); });
  }
}

// Both lanes of the shared constant must hold exactly 0.5.
TEST(TwoLane, HalvesConstant) {
  EXPECT_EQ(halvesSSE.lane0(), 0.5);
  EXPECT_EQ(halvesSSE.lane1(), 0.5);
}

// One pass, then the parts' transforms, gives the named transform bit for
// bit: N = 64 exercises the quarter-table passes, N = 1024 the eighth-table
// passes with their mirrored walk.
template <typename R, typename C, typename W>
void expect_real_passes(unsigned n, const W* roots, void (*fwd_pass)(R*, const W*, unsigned),
                        void (*inv_pass)(R*, const W*, unsigned), void (*whole)(R*),
                        void (*half)(R*), void (*quarter)(C*), void (*whole_inv)(R*),
                        void (*half_inv)(R*), void (*quarter_inv)(C*)) {
  // want goes through the whole transform at once, and got goes through the steps one after
  // another from the same input, so any difference comes from the split.
  const std::vector<R> x = random_elements<R>(n, n + 2);
  std::vector<R> want = x, got = x;
  whole(want.data());
  // The pass gets n/8, so for N = 64 it is called with 8.
  fwd_pass(got.data(), roots, n / 8);
  half(got.data());
  // The upper n/2 doubles are read as n/4 complex values and handed to the complex quarter
  // transform. The lower half goes to the real half-size transform.
  quarter(reinterpret_cast<C*>(got.data() + n / 2));
  EXPECT_TRUE(same_bits(got, want)) << "forward " << n;
  // The inverse undoes the steps in reverse order: quarter, then half, then the pass last. Both
  // sides start from the forward result that matched, so any mismatch here comes from the inverse
  // split alone.
  whole_inv(want.data());
  quarter_inv(reinterpret_cast<C*>(got.data() + n / 2));
  half_inv(got.data());
  inv_pass(got.data(), roots, n / 8);
  EXPECT_TRUE(same_bits(got, want)) << "inverse " << n;
}

template <typename C, typename W>
void expect_complex_passes(unsigned n, const W* roots, void (*fwd_pass)(C*, const W*, unsigned),
                           void (*inv_pass)(C*, const W*, unsigned), void (*whole)(C*),
                           void (*half)(C*), void (*quarter)(C*), void (*whole_inv)(C*),
                           void (*half_inv)(C*), void (*quarter_inv)(C*)) {
  // A different seed offset from the real case, so the complex inputs differ from the real ones of
  // the same size.
  const std::vector<C> x = random_elements<C>(n, n + 3);
  std::vector<C> want = x, got = x;
  whole(want.data());
  fwd_pass(got.data(), roots, n / 8);
  // After the pass, the upper half is transformed as two quarters, at n/2 and 3n/4, and the lower
  // half as one half.
  quarter(got.data() + n / 2);
  quarter(got.data() + 3 * n / 4);
  half(got.data());
  EXPECT_TRUE(same_bits(got, want)) << "forward " << n;
  whole_inv(want.data());
  // The inverse undoes the halves and quarters first and ends with the inverse pass, reversing the
  // forward order.
  half_inv(got.data());
  quarter_inv(got.data() + n / 2);
  quarter_inv(got.data() + 3 * n / 4);
  inv_pass(got.data(), roots, n / 8);
  EXPECT_TRUE(same_bits(got, want)) << "inverse " << n;
}

// Each size is checked in four forms: complex and real, scalar and two-lane. Each call names the
// pass pair and the whole, half and quarter transforms it must reproduce.
TEST(Passes, ComposeIntoTheNamedTransforms) {
  expect_complex_passes<complex8>(64, fftc8_roots<64>(), fftc8_pass, upass, fftc8_64, fftc8_32,
                                  fftc8_16, fftc8_un64, fftc8_un32, fftc8_un16);
  expect_complex_passes<complex8>(1024, fftc8_roots<1024>(), cpassbig, upassbig, fftc8_1024,
                                  fftc8_512, fftc8_256, fftc8_un1024, fftc8_un512, fftc8_un256);
  // A real transform of N splits into a real transform of N/2 and a complex transform of N/4: 32
  // and 16 for N = 64.
  expect_real_passes<double, complex8>(64, fftc8_roots<64>(), rpass, vpass, fftr8_64, fftr8_32,
                                       fftc8_16, fftr8_un64, fftr8_un32, fftc8_un16);
  expect_real_passes<double, complex8>(1024, fftc8_roots<1024>(), rpassbig, vpassbig, fftr8_1024,
                                       fftr8_512, fftc8_256, fftr8_un1024, fftr8_un512,
                                       fftc8_un256);
  // The two-lane calls repeat the scalar ones with the SSE passes, roots and transforms.
  expect_complex_passes<complex8SSE>(64, fftc8SSE_roots<64>(), fftc8SSE_pass, upassSSE,
                                     fftc8SSE_64, fftc8SSE_32, fftc8SSE_16, fftc8SSE_un64,
                                     fftc8SSE_un32, fftc8SSE_un16);
  expect_complex_passes<complex8SSE>(1024, fftc8SSE_roots<1024>(), cpassbigSSE, upassbigSSE,
                                     fftc8SSE_1024, fftc8SSE_512, fftc8SSE_256, fftc8SSE_un1024,
                                     fftc8SSE_un512, fftc8SSE_un256);
  expect_real_passes<double2, complex8SSE>(64, fftc8SSE_roots<64>(), rpassSSE, vpassSSE,
                                           fftr8SSE_64, fftr8SSE_32, fftc8SSE_16, fftr8SSE_un64,
                                           fftr8SSE_un32, fftc8SSE_un16);
  expect_real_passes<double2, complex8SSE>(1024, fftc8SSE_roots<1024>(), rpassbigSSE,
                                           vpassbigSSE, fftr8SSE_1024, fftr8SSE_512,
                                           fftc8SSE_256, fftr8SSE_un1024, fftr8SSE_un512,
                                           fftc8SSE_un256);
}

}  // namespace
}  // namespace fft_test
