// Filter states that a switch leaves idle: a band switched off in both
// sets, and the IIR members while Power is off or the linear phase runs.
// Switched back on over silence, they must start from zero states and stay
// silent, not ring with the audio they held when they stopped.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/iir_path_host.h"
#include "tests/support/temp_folder.h"

using namespace iir_host;

namespace {

constexpr float kRate = 44100.0f;

// A +24 dB peak of the highest Q at 50 Hz: a long, loud ring.
constexpr BandSetting kRingingPeak{kPeaking, 50.0, 1.0f, 1.0f};

struct Switch {
  const char* name;
  int32_t index;
  float away;  // the value while switched away
  float back;  // the value the path runs with
  bool linearPhaseOnly;
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

// The band's type index stands for both sets (see switchTo).
const Switch kSwitches[] = {
    {"BandOffOn", bandIndex(BandField::kType, 0, 0), paramLongToCont(kPeaking + kFirstBypass, kBandTypeSteps),
     paramLongToCont(kPeaking, kBandTypeSteps), false},
    {"PowerOffOn", kPower, 0.0f, 1.0f, false},
    {"LinPhaseOnOff", kLinPhase, 1.0f, 0.0f, true},
};

void switchTo(PluginHost& host, const Switch& s, float value) {
  host.setParameter(s.index, value);
  if (s.index == bandIndex(BandField::kType, 0, 0)) host.setParameter(s.index + kSecondSetOffset, value);
}

using Case = std::tuple<IirPath, Switch>;

// Every path with every switch it has (VeloraCove has no linear phase).
std::vector<Case> cases() {
  std::vector<Case> all;
  for (const IirPath& p : kIirPaths)
    for (const Switch& s : kSwitches)
      if (!(s.linearPhaseOnly && p.edition == &kCoveFile)) all.emplace_back(p, s);
  return all;
}

class FrozenStatesTest : public ::testing::TestWithParam<Case> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

// Low, loud audio rings the peak; switched away, two seconds of silence,
// switched back: the silence that follows stays exactly silent.
TEST_P(FrozenStatesTest, SilenceStaysSilentWhenTheStatesComeBack) {
  const auto& [path, change] = GetParam();
  auto host = loadIirPath(path, kRate);
  ASSERT_TRUE(host);
  setBandBoth(*host, 0, kRingingPeak);
  const auto second = static_cast<size_t>(kRate);

  const auto heard = render(*host, noiseAndTone(second / 2, kRate, 0.1));
  ASSERT_GT(peakFrom(heard), 1.0);  // the peak rings loud
  switchTo(*host, change, change.away);
  render(*host, Stereo<double>(2 * second));
  switchTo(*host, change, change.back);
  const double after = peakFrom(render(*host, Stereo<double>(second / 2)));
  EXPECT_EQ(after, 0.0) << decibels(after) << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(IirPaths, FrozenStatesTest,
                         ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
