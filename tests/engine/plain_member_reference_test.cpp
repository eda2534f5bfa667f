// The host-rate FIR member as a host drives it, against a single
// overlap-add frame of the whole kernel run on the same input: the same
// output to the transforms' rounding through a band edit mid-stream (a new
// kernel) and a suspend, at each window size and at block lengths that are
// and are not powers of two.
#include <algorithm>
#include <cmath>
#include <random>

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

Stereo<float> toFloat(const Stereo<double>& s) {
  Stereo<float> f(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    f.left[i] = static_cast<float>(s.left[i]), f.right[i] = static_cast<float>(s.right[i]);
  return f;
}

}  // namespace

TEST_F(MemberTest, PlainMemberMatchesOneOverlapAddFrameOfTheWholeKernel) {
  const MemberSettings settings[] = {
      {44100, true, false, 0, 512}, {48000, true, false, 1, 441}, {44100, true, false, 2, 1024}};
  for (const MemberSettings& m : settings) {
    use(m);
    setBand(0, 2, kPeaking, 900, 0.6f, 0.8f);
    setBand(0, 5, kHighShelf, 6000, 0.5f, 0.3f);
    const int64_t n = builtKernel().windowSize, b = builtKernel().blockLength;
    const size_t block = static_cast<size_t>(m.blockSize);
    const size_t part = static_cast<size_t>(n + b) + 3 * block;
    const Stereo<double> in = noise(3 * part, 1);
    // The reference runs the kernels the effect runs, switching where it does.
    OverlapAddReference reference(n, b);
    AlignedBuffer<double2> kernels[2] = {AlignedBuffer<double2>(static_cast<size_t>(2 * n)),
                                         AlignedBuffer<double2>(static_cast<size_t>(2 * n))};
    auto takeKernel = [&](AlignedBuffer<double2>& k) {
      std::copy_n(builtKernel().spectrum.data(), 2 * n, k.data());
      reference.setKernel(k.data());
    };
    for (bool asFloat : {false, true}) {
      suspend();
      reference.clear();
      takeKernel(kernels[0]);
      Stereo<double> expected(in.size()), out(in.size());
      for (size_t start = 0; start < in.size(); start += part) {
        const size_t count = std::min(part, in.size() - start);
        if (start == part) {  // a new kernel
          setBand(0, 2, kPeaking, 900, 0.6f, asFloat ? 0.2f : 0.9f);
          takeKernel(kernels[1]);
        }
        if (start == 2 * part) suspend(), reference.clear();
        Stereo<double> chunk(count);
        std::copy_n(in.left.begin() + static_cast<long>(start), count, chunk.left.begin());
        std::copy_n(in.right.begin() + static_cast<long>(start), count, chunk.right.begin());
        const Stereo<double> y =
            asFloat ? [&] {
              const Stereo<float> f = runEffect(effect(), toFloat(chunk), block);
              Stereo<double> d(count);
              std::copy(f.left.begin(), f.left.end(), d.left.begin());
              std::copy(f.right.begin(), f.right.end(), d.right.begin());
              return d;
            }()
                    : runEffect(effect(), chunk, block);
        for (size_t i = 0; i < count; ++i) {
          const double a = asFloat ? static_cast<double>(static_cast<float>(chunk.left[i])) : chunk.left[i];
          const double r = asFloat ? static_cast<double>(static_cast<float>(chunk.right[i])) : chunk.right[i];
          const double2 e = reference.step(double2(r, a));
          expected.left[start + i] = e.lane1(), expected.right[start + i] = e.lane0();
          out.left[start + i] = y.left[i], out.right[start + i] = y.right[i];
        }
      }
      double peak = 0.0, error = 0.0;
      for (size_t i = 0; i < in.size(); ++i) {
        peak = std::max({peak, std::fabs(expected.left[i]), std::fabs(expected.right[i])});
        error = std::max({error, std::fabs(out.left[i] - expected.left[i]),
                          std::fabs(out.right[i] - expected.right[i])});
      }
      ASSERT_GT(peak, 0.5) << describe(m);
      // 32-bit: below -120 dB of full scale, beyond the float rounding
      // itself; 64-bit: the transforms' rounding alone.
      EXPECT_LT(error, asFloat ? 1e-6 : 1e-12) << describe(m) << (asFloat ? " float" : " double");
    }
  }
}
