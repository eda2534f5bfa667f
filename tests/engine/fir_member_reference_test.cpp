// Every FIR member as a host drives it, against the same member path run
// with a single overlap-add frame of the whole kernel in place of the FIR
// stage: the same output to the transforms' rounding through a band edit
// mid-stream (a new kernel) and a suspend, at each window size, at block
// lengths that are and are not powers of two, in float and double.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/linear_phase/resampled_paths.h"
#include "engine/resampler_taps.h"
#include "tests/engine/member_fixture.h"
#include "tests/engine/overlap_add_reference.h"

namespace {

Stereo<double> noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  Stereo<double> s(n);
  for (size_t i = 0; i < n; ++i) s.left[i] = d(rng), s.right[i] = d(rng);
  return s;
}

// The chunk through the effect in blocks, as doubles whatever the samples.
Stereo<double> runAs(bool asFloat, AEffect* e, const Stereo<double>& in, size_t block) {
  if (!asFloat) return runEffect(e, in, block);
  Stereo<float> f(in.size());
  std::copy(in.left.begin(), in.left.end(), f.left.begin());
  std::copy(in.right.begin(), in.right.end(), f.right.begin());
  const Stereo<float> y = runEffect(e, f, block);
  Stereo<double> d(in.size());
  std::copy(y.left.begin(), y.left.end(), d.left.begin());
  std::copy(y.right.begin(), y.right.end(), d.right.begin());
  return d;
}

// One member's path around a stage, for one host sample, and whether its
// double output is rounded to single precision.
struct MemberPathCase {
  const char* name;
  MemberSettings settings;
  int64_t hostPerStage;  // host samples per FIR stage step, rounded up
  int64_t decimationRing;  // 0: no resamplers
  __m128d (*path)(ResamplerState&, const ResamplerTaps&, OverlapAddReference&, __m128d);
  bool roundsToFloat;
};

template <Resampling kRate>
__m128d resampled(ResamplerState& r, const ResamplerTaps& t, OverlapAddReference& stage, __m128d v) {
  return resampledPath<kRate>(r, t, [&](__m128d x) { return stage.step(x).v; }, v);
}

__m128d atHostRate(ResamplerState&, const ResamplerTaps&, OverlapAddReference& stage, __m128d v) {
  return stage.step(v).v;
}

const MemberPathCase kCases[] = {
    {"Plain LOW", {44100, true, false, 0, 512}, 1, 0, atHostRate, false},
    {"Plain MEDIUM, blocks of 441", {48000, true, false, 1, 441}, 1, 0, atHostRate, false},
    {"Plain HIGH", {44100, true, false, 2, 1024}, 1, 0, atHostRate, false},
    {"Upsampled MEDIUM", {48000, true, true, 1, 512}, 1, kUpsampledDecimationRing,
     resampled<Resampling::kTwice>, true},
    {"Downsampled2", {96000, true, false, 0, 256}, 2, kDownsampled2DecimationRing,
     resampled<Resampling::kHalf>, true},
    {"Downsampled2 QUIL, blocks of 300", {192000, true, true, 0, 300}, 2, kDownsampled2DecimationRing,
     resampled<Resampling::kHalf>, true},
    {"Downsampled4 MEDIUM", {176400, true, false, 1, 1024}, 4, kDownsampled4DecimationRing,
     resampled<Resampling::kQuarter>, false},
};

}  // namespace

TEST_F(MemberTest, EveryFirMemberMatchesItsPathWithOneOverlapAddFrameOfTheWholeKernel) {
  ResamplerTaps taps;
  taps.fill();
  for (const MemberPathCase& c : kCases) {
    const MemberSettings& m = c.settings;
    use(m);
    setBand(0, 2, kPeaking, 900, 0.6f, 0.8f);
    setBand(0, 5, kHighShelf, 6000, 0.5f, 0.3f);
    const int64_t n = builtKernel().windowSize, b = builtKernel().blockLength;
    const size_t block = static_cast<size_t>(m.blockSize);
    // Long enough for whole kernels, in host samples.
    const size_t part = static_cast<size_t>(c.hostPerStage * (n + b)) + 3 * block;
    const Stereo<double> in = noise(3 * part, 1);
    // The reference runs the kernels the effect runs, switching where it does.
    OverlapAddReference reference(n, b);
    ResamplerState resampler;
    AlignedBuffer<double2> kernels[2] = {AlignedBuffer<double2>(static_cast<size_t>(2 * n)),
                                         AlignedBuffer<double2>(static_cast<size_t>(2 * n))};
    auto takeKernel = [&](AlignedBuffer<double2>& k) {
      std::copy_n(builtKernel().spectrum.data(), 2 * n, k.data());
      reference.setKernel(k.data());
    };
    auto restart = [&] {
      suspend();
      reference.clear();
      resampler.clear();
    };
    for (bool asFloat : {false, true}) {
      restart();
      takeKernel(kernels[0]);
      double peak = 0.0, error = 0.0;
      for (size_t start = 0; start < in.size(); start += part) {
        if (start == part) {  // a new kernel
          setBand(0, 2, kPeaking, 900, 0.6f, asFloat ? 0.2f : 0.9f);
          takeKernel(kernels[1]);
        }
        if (start == 2 * part) restart();
        Stereo<double> chunk(std::min(part, in.size() - start));
        for (size_t i = 0; i < chunk.size(); ++i) {
          const auto sample = [&](double x) { return asFloat ? static_cast<double>(static_cast<float>(x)) : x; };
          chunk.left[i] = sample(in.left[start + i]), chunk.right[i] = sample(in.right[start + i]);
        }
        const Stereo<double> y = runAs(asFloat, effect(), chunk, block);
        for (size_t i = 0; i < chunk.size(); ++i) {
          if (c.decimationRing && i % block == 0) resampler.beginCall(c.decimationRing);
          const double2 e = c.path(resampler, taps, reference, _mm_set_pd(chunk.left[i], chunk.right[i]));
          double expected[2] = {e.lane1(), e.lane0()};
          if (asFloat || c.roundsToFloat)
            for (double& v : expected) v = static_cast<double>(static_cast<float>(v));
          peak = std::max({peak, std::fabs(expected[0]), std::fabs(expected[1])});
          error = std::max({error, std::fabs(y.left[i] - expected[0]), std::fabs(y.right[i] - expected[1])});
        }
      }
      ASSERT_GT(peak, 0.5) << c.name;
      // Below -120 dB of full scale where the output is rounded to single
      // precision (a last-bit flip at most); the transforms' rounding alone
      // in full double.
      EXPECT_LT(error, asFloat || c.roundsToFloat ? 1e-6 : 1e-12)
          << c.name << (asFloat ? " float" : " double");
    }
  }
}
