// A band whose shape changes while music plays starts its sections afresh:
// the old states feeding a different structure would burst far above the
// music.  So does a band Solo muted when it is heard again.  Noise and a
// 50 Hz tone, the switch at half a second: from the switch on, no sample
// may be more than 6 dB above the louder of the two settings held
// throughout.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/iir_path_host.h"
#include "platform/param_steps.h"
#include "tests/support/temp_folder.h"

using namespace iir_host;

namespace {

constexpr double kAllowedDb = 6.0;

// The setting before the switch, and the switch.
struct ShapeSwitch {
  const char* name;
  void (*setUp)(PluginHost& host);
  void (*change)(PluginHost& host);
};

void PrintTo(const ShapeSwitch& s, std::ostream* os) { *os << s.name; }

// Band 1 of both sets; the switches change its type alone (frequency, Q
// and gain stay) or release Solo.
const ShapeSwitch kShapeSwitches[] = {
    {"HiCut24At20HzToPeak", [](PluginHost& h) { setBandBoth(h, 0, {kHiCut24, 20.0, 0.5f, 1.0f}); },
     [](PluginHost& h) { setBandType(h, 0, kPeaking); }},
    {"LowShelfToHighShelfAt20Hz", [](PluginHost& h) { setBandBoth(h, 0, {kLowShelf, 20.0, 1.0f, 1.0f}); },
     [](PluginHost& h) { setBandType(h, 0, kHighShelf); }},
    {"HiCut24At20HzSoloReleased",
     [](PluginHost& h) {
       setBandBoth(h, 0, {kHiCut24, 20.0, 0.5f, 1.0f});
       h.setParameter(kSolo, paramLongToCont(1 << 1, 256));  // band 2 soloed: band 1 muted
     },
     [](PluginHost& h) { h.setParameter(kSolo, 0.0f); }},
};

// Every IIR path at 44.1 kHz; at 192 kHz the double-rate paths are the
// plain ones.
struct PathAtRate {
  IirPath path;
  float rate;
};

void PrintTo(const PathAtRate& p, std::ostream* os) { *os << p.path.name << "_" << p.rate; }

std::vector<PathAtRate> pathsAtRates() {
  std::vector<PathAtRate> all;
  for (const IirPath& p : kIirPaths) all.push_back({p, 44100.0f});
  for (const IirPath& p : kIirPaths)
    if (!p.quil) all.push_back({p, 192000.0f});
  return all;
}

using Case = std::tuple<PathAtRate, ShapeSwitch>;

class ShapeSwitchTest : public ::testing::TestWithParam<Case> {
 protected:
  // The setting, switched before sample `at` (never when `at` is past the
  // end of the input).
  Stereo<double> run(const Stereo<double>& in, size_t at) {
    const auto& [p, shapes] = GetParam();
    auto host = loadIirPath(p.path, p.rate);
    if (!host) return Stereo<double>();
    shapes.setUp(*host);
    return renderChangedAt(host->effect(), in, at, [&] { shapes.change(*host); });
  }

  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(ShapeSwitchTest, NoBurstAboveTheLouderSetting) {
  const auto second = static_cast<size_t>(std::get<0>(GetParam()).rate);
  const size_t at = second / 2;
  const auto in = noiseAndTone(at + second, static_cast<double>(second), 0.3);

  EXPECT_LE(burstOverHeldDb([&](size_t when) { return run(in, when); }, at, in.size()), kAllowedDb);
}

INSTANTIATE_TEST_SUITE_P(
    IirPaths, ShapeSwitchTest,
    ::testing::Combine(::testing::ValuesIn(pathsAtRates()), ::testing::ValuesIn(kShapeSwitches)),
    [](const auto& info) {
      const PathAtRate& p = std::get<0>(info.param);
      return std::string(p.path.name) + "_" + std::to_string(static_cast<int>(p.rate)) + "_" +
             std::get<1>(info.param).name;
    });

namespace {

class OneSetShapeSwitchTest : public ::testing::TestWithParam<IirPath> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

// Only the set whose shape changes starts afresh: with the channel view on
// RIGHT, the second set's band switched from the high cut to the peak, the
// left channel (the first set) goes on bit for bit as if nothing happened.
TEST_P(OneSetShapeSwitchTest, TheOtherSetCarriesOn) {
  const size_t at = 22050;
  const auto in = noiseAndTone(3 * at, 44100.0, 0.3);
  auto run = [&](size_t when) {
    auto host = loadIirPath(GetParam(), 44100.0f);
    if (!host) return Stereo<double>();
    setBandBoth(*host, 0, {kHiCut24, 20.0, 0.5f, 1.0f});
    host->setParameter(kChannel, paramLongToCont(kChannelRight - 1, 3));
    return renderChangedAt(host->effect(), in, when, [&] {
      host->setParameter(bandIndex(BandField::kType, 1, 0), paramLongToCont(kPeaking, kBandTypeSteps));
    });
  };
  const Stereo<double> held = run(in.size()), switched = run(at);
  ASSERT_EQ(switched.size(), in.size());
  EXPECT_EQ(switched.left, held.left);
  EXPECT_NE(switched.right, held.right);
}

INSTANTIATE_TEST_SUITE_P(IirPaths, OneSetShapeSwitchTest, ::testing::ValuesIn(kIirPaths),
                         [](const auto& info) { return std::string(info.param.name); });
