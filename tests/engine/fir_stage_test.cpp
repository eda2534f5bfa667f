// The FIR stage against a direct convolution and against a single
// overlap-add frame of the whole kernel: the partitioned convolution must
// be the linear convolution with the N + 1 taps, delayed by B/2 − 1 steps,
// whatever N and B, with each block convolved by the kernel of its own
// completion.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/fft/fft.h"
#include "engine/linear_phase/fir_stage.h"
#include "tests/engine/overlap_add_reference.h"

namespace {

std::vector<double> randomValues(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(count);
  for (double& x : v) x = d(rng);
  return v;
}

// A kernel of N + 1 taps per lane in the forms both stages take: the
// taps in the interleaved-halves layout of 2N points, the scaled 2N-point
// spectrum and the partition spectra for a block length.
struct TestKernel {
  TestKernel(const std::vector<double>& a, const std::vector<double>& b, int64_t n)
      : tapsA(a), tapsB(b), taps(static_cast<size_t>(2 * n)), spectrum(static_cast<size_t>(2 * n)) {
    for (int64_t m = 0; m < n; ++m) taps[static_cast<size_t>(2 * m)] = double2(b[m], a[m]);
    taps[1] = double2(b[n], a[n]);
    for (size_t i = 0; i < taps.size(); ++i) spectrum[i] = taps[i];
    const RealTransforms<double2>& t = transformsForWindow<double2>(n);
    t.forward(spectrum.data());
    t.scale(spectrum.data());
  }
  AlignedBuffer<double2> partitionsFor(int64_t n, int64_t b) const {
    const PartitionLayout layout = partitionLayout(n, b);
    AlignedBuffer<double2> p(static_cast<size_t>(layout.values()));
    partitionKernel(taps.data(), n, layout, p.data());
    return p;
  }
  std::vector<double> tapsA, tapsB;
  AlignedBuffer<double2> taps, spectrum;
};

TestKernel randomKernel(int64_t n, unsigned seed) {
  return TestKernel(randomValues(static_cast<size_t>(n) + 1, seed),
                    randomValues(static_cast<size_t>(n) + 1, seed + 1), n);
}

double convolved(const std::vector<double>& x, const std::vector<double>& taps, int64_t t) {
  double sum = 0.0;
  for (int64_t m = 0; m < static_cast<int64_t>(taps.size()) && m <= t; ++m)
    if (t - m < static_cast<int64_t>(x.size())) sum += taps[static_cast<size_t>(m)] * x[static_cast<size_t>(t - m)];
  return sum;
}

}  // namespace

TEST(FirStage, IsTheLinearConvolutionDelayedByHalfABlock) {
  struct Case {
    int64_t b;
    size_t samples;
  } cases[] = {
      {1024, 6000},  // L = 512: eight partitions of 512 taps, the last with tap N
      {8192, 6000},  // B = 2N: one partition of N + 1 taps
      {2, 40},       // L = 1: a block every step, 4-point transforms
      {6, 300},      // L = 3, not a power of two: 8-point transforms
      {1000, 6000},  // L = 500 does not divide N: the last partition is short
      {4098, 9000},  // L = N/2 + 1: two partitions in 16384-point transforms
      {8190, 9000},  // L = N − 1: tap N in a second partition of its own
  };
  const int64_t n = 4096;
  const TestKernel k = randomKernel(n, 1);
  const std::vector<double> xA = randomValues(9000, 3);
  const std::vector<double> xB = randomValues(9000, 4);
  FirStage stage;
  for (const Case& c : cases) {
    const AlignedBuffer<double2> partitions = k.partitionsFor(n, c.b);
    FirWorkspace workspace(n, c.b);
    stage.use(&workspace);
    stage.setKernel(partitions.data());
    ASSERT_EQ(stage.delay(), n / 2 + c.b / 2 - 1);
    const int64_t lag = c.b / 2 - 1;
    for (size_t i = 0; i < c.samples; ++i) {
      const double2 y = stage.step(_mm_set_pd(xA[i], xB[i]));
      const int64_t t = static_cast<int64_t>(i) - lag;
      const double refA = t < 0 ? 0.0 : convolved(xA, k.tapsA, t);
      const double refB = t < 0 ? 0.0 : convolved(xB, k.tapsB, t);
      ASSERT_NEAR(y.lane1(), refA, 1e-10) << c.b << " " << i;
      ASSERT_NEAR(y.lane0(), refB, 1e-10) << c.b << " " << i;
    }
    stage.use(nullptr);  // before the workspace goes
  }
}

// Every window size with the block lengths the members run (hosts' blocks
// of 32 to 4096 samples, QUIL's doubling, the rates' halving), kernels
// changing at random steps and clears (a suspend) in between: the same
// output as one overlap-add frame of the whole kernel, to the transforms'
// rounding, with the input at full scale.
TEST(FirStage, MatchesASingleOverlapAddFrameThroughKernelChangesAndClears) {
  struct Case {
    int64_t n, b;
  } cases[] = {
      {4096, 64},   {4096, 1024},  {4096, 8192},  {8192, 512},  {8192, 882},
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
      {8192, 2048}, {16384, 128},  {16384, 1024}, {16384, 4096}, {16384, 5000},
#endif
      {32768, 2048}, {32768, 65536},
  };
  std::mt19937 rng(7);
  FirStage stage;
  for (const Case& c : cases) {
    const TestKernel kernels[] = {randomKernel(c.n, 11), randomKernel(c.n, 13), randomKernel(c.n, 17)};
    std::vector<AlignedBuffer<double2>> partitions;
    for (const TestKernel& k : kernels) partitions.push_back(k.partitionsFor(c.n, c.b));
    OverlapAddReference reference(c.n, c.b);
    FirWorkspace workspace(c.n, c.b);
    stage.use(&workspace);
    const int64_t samples = 3 * c.n + 2 * c.b;
    std::uniform_int_distribution<int64_t> pick(0, 2), at(0, samples - 1);
    // Kernel changes, one clear, both at random steps.
    std::vector<int64_t> changes;
    for (int i = 0; i < 12; ++i) changes.push_back(at(rng));
    const int64_t clearAt = at(rng);
    const std::vector<double> xA = randomValues(static_cast<size_t>(samples), 5);
    const std::vector<double> xB = randomValues(static_cast<size_t>(samples), 6);
    auto use = [&](int64_t k) {
      stage.setKernel(partitions[static_cast<size_t>(k)].data());
      reference.setKernel(kernels[k].spectrum.data());
    };
    use(0);
    double peak = 0.0, error = 0.0;
    for (int64_t i = 0; i < samples; ++i) {
      if (std::find(changes.begin(), changes.end(), i) != changes.end()) use(pick(rng));
      if (i == clearAt) stage.clear(), reference.clear();
      const double2 v(xB[static_cast<size_t>(i)], xA[static_cast<size_t>(i)]);
      const double2 y = stage.step(v.v);
      const double2 r = reference.step(v);
      peak = std::max({peak, std::fabs(r.lane0()), std::fabs(r.lane1())});
      error = std::max({error, std::fabs(y.lane0() - r.lane0()), std::fabs(y.lane1() - r.lane1())});
    }
    ASSERT_GT(peak, 1.0) << c.n << " " << c.b;
    // Relative to the output's peak: far below -120 dB (1e-6), the bound
    // for 32-bit output.
    EXPECT_LT(error / peak, 1e-12) << c.n << " " << c.b;
    stage.use(nullptr);  // before the workspace goes
  }
}

TEST(FirStage, ABlockUsesTheKernelOfItsCompletionToItsEnd) {
  const int64_t n = 4096, b = 1024, half = b / 2;
  // A kernel whose taps reach the end of the window, and twice it.
  std::vector<double> taps(n + 1, 0.0), twice(n + 1, 0.0);
  for (int64_t m = 0; m <= n; m += 1000) taps[m] = 1.0, twice[m] = 2.0;
  const TestKernel k1(taps, taps, n), k2(twice, twice, n);
  const AlignedBuffer<double2> p1 = k1.partitionsFor(n, b), p2 = k2.partitionsFor(n, b);
  FirStage stage;
  FirWorkspace workspace(n, b), another(n, 2048);
  stage.use(&workspace);
  stage.setKernel(p1.data());
  // An impulse in the first block, completed with the first kernel; the
  // second kernel arrives in the middle of the second block, whose impulse
  // it then carries, all of that block's taps.
  std::vector<double> out;
  for (int64_t i = 0; i < 6 * n; ++i) {
    if (i == half + 200) stage.setKernel(p2.data());
    if (i == 3 * half) stage.use(&workspace);  // the same one again: it goes on
    const double x = (i == 10 || i == half + 10) ? 1.0 : 0.0;
    out.push_back(double2(stage.step(_mm_set1_pd(x))).lane1());
  }
  for (int64_t m = 0; m <= n; m += 1000) {
    EXPECT_NEAR(out[static_cast<size_t>(10 + m + half - 1)], 1.0, 1e-12) << m;
    EXPECT_NEAR(out[static_cast<size_t>(half + 10 + m + half - 1)], 2.0, 1e-12) << m;
  }
  // Another workspace (a change of block length) starts afresh: samples
  // collected before it are thrown away, and so is whatever the workspace
  // still holds from an earlier turn (here a block half collected and the
  // accumulators of the blocks before it).
  const AlignedBuffer<double2> p3 = k1.partitionsFor(n, 2048);
  stage.use(&another);
  stage.setKernel(p3.data());
  for (int i = 0; i < 3000; ++i) stage.step(_mm_set1_pd(1.0));
  stage.use(&workspace);
  stage.setKernel(p1.data());
  for (int i = 0; i < 300; ++i) stage.step(_mm_set1_pd(1.0));
  stage.use(&another);
  stage.setKernel(p3.data());
  for (int i = 0; i < 3 * n; ++i) ASSERT_EQ(double2(stage.step(_mm_set1_pd(0.0))).lane1(), 0.0);
}

TEST(FirStage, ANonFiniteSampleDropsOnlyItsBlockInItsChannel) {
  const int64_t n = 4096, b = 256;
  std::vector<double> unit(n + 1, 0.0);
  unit[n / 2] = 1.0;
  const TestKernel k(unit, unit, n);
  const AlignedBuffer<double2> p = k.partitionsFor(n, b);
  FirStage stage;
  FirWorkspace workspace(n, b);
  stage.use(&workspace);
  stage.setKernel(p.data());
  const int64_t delay = stage.delay();
  std::vector<double2> out;
  for (int64_t i = 0; i < 3 * n; ++i) {
    const double a = i == 300 ? std::nan("") : 1.0;  // in the third block (steps 256 … 383)
    out.push_back(stage.step(_mm_set_pd(a, 1.0)));
  }
  for (int64_t i = delay; i < 3 * n; ++i) {
    ASSERT_EQ(out[static_cast<size_t>(i)].lane0(), out[static_cast<size_t>(i)].lane0()) << i;
    const bool dropped = i - delay >= 256 && i - delay < 384;
    ASSERT_NEAR(out[static_cast<size_t>(i)].lane1(), dropped ? 0.0 : 1.0, 1e-12) << i;
    ASSERT_NEAR(out[static_cast<size_t>(i)].lane0(), 1.0, 1e-12) << i;
  }
}

TEST(RealTransformsDeathTest, ASizeWithoutTransformsStopsTheProgram) {
  EXPECT_TRUE(isTransformWindowSize(4096));
  EXPECT_FALSE(isTransformWindowSize(2048));
  EXPECT_EQ(transformsOfSize<double2>(4).points, 4);
  EXPECT_EQ(transformsOfSize<double2>(65536).points, 65536);
  EXPECT_DEATH(transformsForWindow<double2>(2048), "");
  EXPECT_DEATH(transformsForWindow<double>(65536), "");
  EXPECT_DEATH(transformsOfSize<double2>(2), "");
  EXPECT_DEATH(transformsOfSize<double2>(1000), "");
}
