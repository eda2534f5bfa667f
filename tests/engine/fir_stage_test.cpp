// The FIR stage against a direct convolution: overlap-add with 2N-point
// frames must be the linear convolution with the N + 1 taps, delayed by
// B/2 − 1 steps, whatever B.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/fft/fft.h"
#include "engine/linear_phase/fir_stage.h"

namespace {

// Taps 0 … N of each lane laid out as a 2N-point real signal and turned
// into the scaled spectrum the stage multiplies by.
AlignedBuffer<double2> kernelSpectrum(const std::vector<double>& tapsA,
                                      const std::vector<double>& tapsB, int64_t n) {
  AlignedBuffer<double2> k(static_cast<size_t>(2 * n));
  for (int64_t m = 0; m < n; ++m) k[static_cast<size_t>(2 * m)] = double2(tapsB[m], tapsA[m]);
  k[1] = double2(tapsB[n], tapsA[n]);
  const RealTransforms<double2>& t = transformsForWindow<double2>(n);
  t.forward(k.data());
  t.scale(k.data());
  return k;
}

std::vector<double> randomValues(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(count);
  for (double& x : v) x = d(rng);
  return v;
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
    int64_t n, b;
    size_t samples;
  } cases[] = {
      {4096, 1024, 6000},  // a frame every 512 steps
      {4096, 8192, 6000},  // B = 2N: the tail walk starts at slot 1
      {4096, 2, 40},        // a frame every step
  };
  FirStage stage(32768);
  for (const Case& c : cases) {
    const std::vector<double> tapsA = randomValues(static_cast<size_t>(c.n) + 1, 1);
    const std::vector<double> tapsB = randomValues(static_cast<size_t>(c.n) + 1, 2);
    const AlignedBuffer<double2> k = kernelSpectrum(tapsA, tapsB, c.n);
    const std::vector<double> xA = randomValues(c.samples, 3);
    const std::vector<double> xB = randomValues(c.samples, 4);
    stage.configure(c.n, c.b);
    stage.clear();
    stage.setKernel(k.data());
    ASSERT_EQ(stage.delay(), c.n / 2 + c.b / 2 - 1);
    const int64_t lag = c.b / 2 - 1;
    for (size_t i = 0; i < c.samples; ++i) {
      const double2 y = stage.step(_mm_set_pd(xA[i], xB[i]));
      const int64_t t = static_cast<int64_t>(i) - lag;
      const double refA = t < 0 ? 0.0 : convolved(xA, tapsA, t);
      const double refB = t < 0 ? 0.0 : convolved(xB, tapsB, t);
      ASSERT_NEAR(y.lane1(), refA, 1e-10) << c.n << " " << c.b << " " << i;
      ASSERT_NEAR(y.lane0(), refB, 1e-10) << c.n << " " << c.b << " " << i;
    }
  }
}

TEST(FirStage, NewSizesStartAfreshAndFramesUseTheKernelSetWhenTheyRun) {
  const int64_t n = 4096;
  std::vector<double> unit(n + 1, 0.0), twice(n + 1, 0.0);
  unit[n / 2] = 1.0;
  twice[n / 2] = 2.0;
  const AlignedBuffer<double2> k1 = kernelSpectrum(unit, unit, n);
  const AlignedBuffer<double2> k2 = kernelSpectrum(twice, twice, n);
  FirStage stage(4096);
  stage.configure(n, 1024);
  stage.setKernel(k1.data());
  // Half a frame with the first kernel, then the second: the frame that
  // completes multiplies by the second, for all of its samples.
  for (int i = 0; i < 512; ++i) {
    if (i == 200) stage.setKernel(k2.data());
    stage.step(_mm_set1_pd(1.0));
  }
  std::vector<double> out;
  for (int i = 0; i < 3000; ++i) out.push_back(double2(stage.step(_mm_setzero_pd())).lane1());
  // Inputs at steps 0 … 511 leave at steps 2559 … 3070 (index 2048 … of out).
  EXPECT_NEAR(out[2047], 2.0, 1e-12);
  EXPECT_NEAR(out[2047 - 1], 0.0, 1e-12);
  // A change of block length throws the collected samples away.
  stage.configure(n, 2048);
  for (int i = 0; i < 3000; ++i) ASSERT_NEAR(double2(stage.step(_mm_setzero_pd())).lane1(), 0.0, 1e-12);
}

TEST(RealTransformsDeathTest, AWindowSizeWithoutTransformsStopsTheProgram) {
  EXPECT_TRUE(isTransformWindowSize(4096));
  EXPECT_FALSE(isTransformWindowSize(2048));
  EXPECT_DEATH(transformsForWindow<double2>(2048), "");
  EXPECT_DEATH(transformsForWindow<double>(65536), "");
}
