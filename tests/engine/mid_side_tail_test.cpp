// An LR<>MS switch while a band rings: the ring goes on as it would have
// without the switch, decoded the way it was coded (decoded the other way,
// a ring of the same signal in both channels would come out twice as loud
// in one channel and not at all in the other).  Noise and a 50 Hz tone ring
// a +24 dB peak of the highest Q at 50 Hz in both sets; the switch comes
// with the silence after it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "platform/param_steps.h"
#include "tests/engine/iir_path_host.h"
#include "tests/support/temp_folder.h"

using namespace iir_host;

namespace {

constexpr float kRate = 44100.0f;
constexpr size_t kAt = 22050;

using Case = std::tuple<IirPath, bool>;  // bool: from M/S to LR (else LR to M/S)

class MidSideTailTest : public ::testing::TestWithParam<Case> {
 protected:
  // `in` through the case's path with band 1 of both sets at `band` (and
  // what `more` sets after it), M/S as the case starts, switched before
  // sample `when`.
  template <typename More>
  Stereo<double> run(const Stereo<double>& in, const BandSetting& band, size_t when, More more) {
    const auto& [path, fromMidSide] = GetParam();
    auto host = loadIirPath(path, kRate);
    if (!host) return Stereo<double>(in.size());
    setBandBoth(*host, 0, band);
    more(*host);
    host->setParameter(kLRMS, fromMidSide ? 1.0f : 0.0f);
    return renderChangedAt(host->effect(), in, when, [&, to = !fromMidSide] { host->setParameter(kLRMS, to ? 1.0f : 0.0f); });
  }
  Stereo<double> run(const Stereo<double>& in, const BandSetting& band, size_t when) {
    return run(in, band, when, [](PluginHost&) {});
  }

  ScopedConfigHome configHome;
};

// The largest difference of two runs from sample `from` on.
double largestDifference(const Stereo<double>& a, const Stereo<double>& b, size_t from) {
  double m = 0.0;
  for (size_t i = from; i < a.size(); ++i)
    m = std::max({m, std::fabs(a.left[i] - b.left[i]), std::fabs(a.right[i] - b.right[i])});
  return m;
}

}  // namespace

TEST_P(MidSideTailTest, TheRingGoesOnAsItWould) {
  Stereo<double> in = noiseAndTone(kAt, kRate, 0.1);
  in.left.resize(3 * kAt);
  in.right.resize(3 * kAt);
  const BandSetting peak{kPeaking, 50.0, 1.0f, 1.0f};
  const Stereo<double> held = run(in, peak, in.size()), switched = run(in, peak, kAt);
  const double tail = peakFrom(held, kAt);
  ASSERT_GT(tail, 0.5);
  EXPECT_LT(decibels(largestDifference(switched, held, kAt) / tail), -40.0);
}

INSTANTIATE_TEST_SUITE_P(IirPaths, MidSideTailTest, ::testing::Combine(::testing::ValuesIn(kIirPaths), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_MidSideToLeftRight" : "_LeftRightToMidSide");
                         });

// Music playing through the switch, a band alike in both sets: the filter
// is linear and alike in both lanes, so however the lanes are coded the
// output is the same, and the switched run is the held one to rounding.  A
// wide band high up answers each value in the next ones, so a value the
// chain took in the other coding (the double-rate path's mid values, which
// span 64 ring values around the on-grid one) shows at once.
TEST_P(MidSideTailTest, MusicThroughTheSwitchGoesOnAsItWould) {
  const Stereo<double> in = noiseAndTone(3 * kAt, kRate, 0.3);
  const BandSetting wide{kPeaking, 12000.0, 0.0f, 1.0f};
  const Stereo<double> held = run(in, wide, in.size()), switched = run(in, wide, kAt);
  EXPECT_LT(decibels(largestDifference(switched, held, kAt) / peakFrom(held, kAt)), -100.0);
}

// With other sections in each set the lanes filter something else after
// the switch: the band starts afresh and nothing bursts above the louder of
// the two codings held throughout (music playing through the switch).
TEST_P(MidSideTailTest, LanesThatDifferStartAfresh) {
  const Stereo<double> in = noiseAndTone(3 * kAt, kRate, 0.3);
  const auto switchedAt = [&](size_t when) {
    return run(in, {kPeaking, 50.0, 1.0f, 1.0f}, when, [](PluginHost& host) {
      host.setParameter(kChannel, paramLongToCont(kChannelRight - 1, 3));
      setBand(host, 1, 0, {kHiCut24, 20.0, 0.5f, 1.0f});
    });
  };
  EXPECT_LE(burstOverHeldDb(switchedAt, kAt, in.size()), 6.0);
}
