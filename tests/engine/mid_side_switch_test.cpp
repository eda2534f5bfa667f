// An LR<>MS switch while audio is in flight (in the latency padding, the
// FIR stage, the resamplers, VeloraCove's 31-sample delay): every sample
// comes out decoded as it was coded.  With the same signal in both inputs
// both outputs carry it unchanged, through the switch and through Power and
// path switches with M/S on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 512;
constexpr float kRate = 44100.0f;
// Within rounding of the input (the FIR stage's identity kernel included).
constexpr double kRounding = 1e-6;

struct Member {
  const char* name;
  const EditionFile* edition;
  bool linPhase;
  bool quil;
  // The path setting the second test switches: LinPhase, or QUIL on
  // VeloraCove (its path switch).
  int32_t pathSwitch;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

const Member kMembers[] = {
    {"ArdenIir", &kArdenFile, false, false, kLinPhase},
    {"ArdenLinearPhase", &kArdenFile, true, false, kLinPhase},
    {"BriskLinearPhase", &kBriskFile, true, false, kLinPhase},
    {"CovePlain", &kCoveFile, false, false, kQUIL},
    {"CoveTwiceRate", &kCoveFile, false, true, kQUIL},
};

// Parameter writes before a block, by block.
using Script = std::multimap<size_t, std::pair<int32_t, float>>;

class MidSideSwitchTest : public ::testing::TestWithParam<Member> {
 protected:
  // The member of the case, offline (each block runs with the designs its
  // writes asked for) in latency mode 2, every band off; `in` run through
  // it in blocks with the script's writes.
  Stereo<double> render(const Stereo<double>& in, const Script& script) {
    const Member& m = GetParam();
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    auto host = loadEdition(*m.edition, 2, options);
    if (!host) return Stereo<double>();
    for (int i = kFltType; i < kFltFreq; ++i)
      host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
    host->setParameter(kLinPhase, paramLongToCont(m.linPhase, 2));
    host->setParameter(kQUIL, paramLongToCont(m.quil, 2));
    host->startProcessing(kRate, static_cast<int32_t>(kBlock));
    latency = static_cast<size_t>(host->initialDelay());
    Stereo<double> out(in.size());
    for (size_t block = 0; block * kBlock < in.size(); ++block) {
      auto [first, last] = script.equal_range(block);
      for (auto it = first; it != last; ++it) host->setParameter(it->second.first, it->second.second);
      const size_t at = block * kBlock, n = std::min(kBlock, in.size() - at);
      double* inputs[2] = {const_cast<double*>(in.left.data() + at), const_cast<double*>(in.right.data() + at)};
      double* outputs[2] = {out.left.data() + at, out.right.data() + at};
      EXPECT_TRUE(host->processDouble(inputs, outputs, static_cast<int32_t>(n)));
    }
    return out;
  }

  ScopedConfigHome configHome;
  size_t latency = 0;
};

// The same noise in both channels.
Stereo<double> monoNoise(size_t n) {
  Stereo<double> s = noise<double>(n, 8);
  s.right = s.left;
  return s;
}

// Frames a channel is off by more than rounding, and the worst in dB over
// the level it should have.
struct Off {
  size_t frames = 0;
  double worstDb = -INFINITY;
  void add(double got, double expected) {
    if (std::fabs(got - expected) <= kRounding) return;
    ++frames;
    worstDb = std::max(worstDb, 20.0 * std::log10(std::fabs(got) / std::max(std::fabs(expected), 1e-9)));
  }
};

std::ostream& operator<<(std::ostream& os, const Off& o) {
  return os << o.frames << " frames off, up to " << o.worstDb << " dB";
}

}  // namespace

// LR, then MS, LR and MS again in quick turns (all three in flight at
// once where the latency is long), LR and MS once more: both channels are
// the input, delayed by the latency, all the way through.
TEST_P(MidSideSwitchTest, BothChannelsKeepTheInputLevelAcrossTheSwitch) {
  const auto in = monoNoise(240 * kBlock);
  const auto out = render(in, {{60, {kLRMS, 1.0f}},
                               {70, {kLRMS, 0.0f}},
                               {75, {kLRMS, 1.0f}},
                               {140, {kLRMS, 0.0f}},
                               {180, {kLRMS, 1.0f}}});
  ASSERT_EQ(out.size(), in.size());
  ASSERT_GT(latency, 0u);
  Off left, right;
  for (size_t i = latency; i < in.size(); ++i) {
    left.add(out.left[i], in.left[i - latency]);
    right.add(out.right[i], in.left[i - latency]);
  }
  EXPECT_EQ(left.frames, 0u) << "left: " << left;
  EXPECT_EQ(right.frames, 0u) << "right: " << right;
}

// With M/S on: Power off and on, then M/S off with a path switch right
// behind it (still within the latency), M/S on with another.  Members
// change and what they held may be dropped, but whatever comes out is
// decoded as it was coded: the two channels stay equal and never louder
// than the input.
TEST_P(MidSideSwitchTest, LeftoversOfPowerAndPathSwitchesComeOutDecodedAsCoded) {
  const Member& m = GetParam();
  const auto in = monoNoise(320 * kBlock);
  const auto path = [&](bool on) { return std::make_pair(m.pathSwitch, on ? 1.0f : 0.0f); };
  const bool pathOn = m.pathSwitch == kLinPhase ? m.linPhase : m.quil;
  const auto out = render(in, {{0, {kLRMS, 1.0f}},
                               {60, {kPower, 0.0f}},
                               {120, {kPower, 1.0f}},
                               {180, {kLRMS, 0.0f}},
                               {185, path(!pathOn)},
                               {250, {kLRMS, 1.0f}},
                               {252, path(pathOn)}});
  ASSERT_EQ(out.size(), in.size());
  double inputPeak = 0.0;
  for (double v : in.left) inputPeak = std::max(inputPeak, std::fabs(v));
  Off apart, louder;
  for (size_t i = 0; i < in.size(); ++i) {
    apart.add(out.right[i], out.left[i]);
    for (double v : {out.left[i], out.right[i]})
      if (std::fabs(v) > inputPeak) louder.add(std::fabs(v), inputPeak);
  }
  EXPECT_EQ(apart.frames, 0u) << "right against left: " << apart;
  EXPECT_EQ(louder.frames, 0u) << "over the input's peak: " << louder;
}

// A band alike in both sets (a wide +24 dB peak high up, whose response is
// long and reaches far from the kernel's centre), music playing through the
// switches: the filter is linear and alike in both lanes, so however the
// lanes are coded the output is the same.  The run with the switches is the
// run without them to rounding, the audio in flight at each switch included.
using MidSideBandTest = MidSideSwitchTest;

TEST_P(MidSideBandTest, ABandAlikeInBothSetsSoundsAsWithoutTheSwitch) {
  const Stereo<double> in = noise<double>(240 * kBlock, 8);
  const Script band = {{0, {bandIndex(BandField::kType, 0, 0), paramLongToCont(kPeaking, kBandTypeSteps)}},
                       {0, {bandIndex(BandField::kFreq, 0, 0), frequencyValue(12000.0)}},
                       {0, {bandIndex(BandField::kQ, 0, 0), 0.0f}},
                       {0, {bandIndex(BandField::kGain, 0, 0), 1.0f}}};
  Script switched = band;
  switched.insert({{60, {kLRMS, 1.0f}}, {140, {kLRMS, 0.0f}}});
  const auto held = render(in, band);
  const auto out = render(in, switched);
  ASSERT_EQ(out.size(), in.size());
  double peak = 0.0, difference = 0.0;
  for (size_t i = 0; i < in.size(); ++i) {
    peak = std::max({peak, std::fabs(held.left[i]), std::fabs(held.right[i])});
    difference = std::max({difference, std::fabs(out.left[i] - held.left[i]), std::fabs(out.right[i] - held.right[i])});
  }
  ASSERT_GT(peak, 1.0);
  EXPECT_LT(20.0 * std::log10(difference / peak), -100.0) << "largest difference " << difference;
}

INSTANTIATE_TEST_SUITE_P(Members, MidSideSwitchTest, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

// Also the linear phase between resamplers (their rings hold audio in
// flight too); it is left out above, where its resamplers' own ripple
// would count against the input.
std::vector<Member> bandMembers() {
  std::vector<Member> all(std::begin(kMembers), std::end(kMembers));
  all.push_back({"ArdenUpsampledLinearPhase", &kArdenFile, true, true, kLinPhase});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Members, MidSideBandTest, ::testing::ValuesIn(bandMembers()),
                         [](const auto& info) { return std::string(info.param.name); });
