// Power and LinPhase switched while music plays, in latency mode 2 with the
// Flat program: every path then gives the input delayed by the reported
// latency L, the linear phase through its FIR stage and a padding of L
// minus the stage's delay, the IIR path and the Power-off member through a
// padding of L.  A switch may lose what the FIR stage held (silence for at
// most the stage's delay) but every sample that comes out comes at its
// own time: the input delayed by L, or exact silence.  The same for
// switches by program recall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 512;

struct Case {
  const char* name;
  const EditionFile* edition;
  int32_t resolution;  // 0 LOW, 1 MEDIUM, 2 HIGH
  bool quil;
  float rate;
  // The linear-phase path's own delay in host samples: its FIR stage holds
  // a value N/2 + B/2 − 1 samples of the stage's rate, where B is twice the
  // host block in samples of that rate (twice again with QUIL); at another
  // rate than the host's, the resamplers around the stage add theirs.
  int64_t firDelay;
  // How far the output may stray from the input: rounding (the IIR path
  // rounds to single precision), or between resamplers their pass-band
  // ripple.
  double tolerance;
  // Where a path between resamplers starts from silence, the input comes
  // in through their filters: the output settles within their reach.
  int64_t reach;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr double kRounding = 1e-6;
constexpr double kRipple = 1e-3;
// Host samples the resamplers reach on either side of a value: half the
// decimation filter (129 taps at twice the rate, 127 or 255 at the host
// rate) and half the interpolation filter (64 taps at the lower rate).
constexpr int64_t kTwiceReach = 32 + 32;
constexpr int64_t kHalfReach = 64 + 64;
constexpr int64_t kQuarterReach = 128 + 128;

// QUIL off (the Flat program's) except where named: at 44.1 kHz the FIR
// stage at the host rate and the IIR path, at 192 kHz the FIR stage at a
// quarter of the rate (resamplers of 127 + 128 host samples).  With QUIL
// on, both paths run at twice 44.1 kHz (resamplers of 62 samples around
// the stage's half, 63 around the IIR path), or the FIR stage at half of
// 192 kHz (63 + 63).
const Case kCases[] = {
    {"ArdenLow44k", &kArdenFile, 0, false, 44100.0f, 2048 + 512 - 1, kRounding, 0},
    {"ArdenMedium44k", &kArdenFile, 1, false, 44100.0f, 4096 + 512 - 1, kRounding, 0},
    {"ArdenHigh44k", &kArdenFile, 2, false, 44100.0f, 8192 + 512 - 1, kRounding, 0},
    {"Brisk44k", &kBriskFile, 0, false, 44100.0f, 2048 + 512 - 1, kRounding, 0},
    {"ArdenLow192k", &kArdenFile, 0, false, 192000.0f, 255 + 4 * (2048 + 128 - 1), kRipple, kQuarterReach},
    {"ArdenMedium192k", &kArdenFile, 1, false, 192000.0f, 255 + 4 * (4096 + 128 - 1), kRipple, kQuarterReach},
    {"ArdenHigh192k", &kArdenFile, 2, false, 192000.0f, 255 + 4 * (8192 + 128 - 1), kRipple, kQuarterReach},
    {"Brisk192k", &kBriskFile, 0, false, 192000.0f, 255 + 4 * (2048 + 128 - 1), kRipple, kQuarterReach},
    {"ArdenLowQuil44k", &kArdenFile, 0, true, 44100.0f, 62 + (4096 + 1024) / 2, kRipple, kTwiceReach},
    {"ArdenLowQuil192k", &kArdenFile, 0, true, 192000.0f, 126 + 2 * (4096 + 256 - 1), kRipple, kHalfReach},
};

// Music-like: in each channel partials of random pitch below 6 kHz (well
// inside the pass band of every path), each swelling and fading at its own
// slow pace.
Stereo<double> music(size_t n, double rate) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pitch(60.0, 6000.0), level(0.01, 0.06), pace(0.3, 3.0),
      phase(0.0, 2 * M_PI);
  Stereo<double> s(n);
  for (std::vector<double>* channel : {&s.left, &s.right})
    for (int partial = 0; partial < 16; ++partial) {
      const double a = level(rng), swell = 2 * M_PI * pace(rng) / rate, swellPhase = phase(rng);
      // The partial's phasor, turned sample by sample.
      const std::complex<double> turn = std::polar(1.0, 2 * M_PI * pitch(rng) / rate);
      std::complex<double> z = std::polar(1.0, phase(rng));
      for (size_t i = 0; i < n; ++i, z *= turn)
        (*channel)[i] += a * (0.6 + 0.4 * std::sin(swell * static_cast<double>(i) + swellPhase)) * z.imag();
    }
  return s;
}

// A switch before a block, and the longest silence it may bring.
struct Switch {
  size_t block;
  const char* what;
  std::function<void()> apply;
  int64_t allowedSilence;
};

// The output sample by sample against the input delayed by L: on time
// (within the tolerance), or silent (both channels exactly 0), or settling
// where a path starts between resamplers, or late or early by the linear
// phase's delay, or other.  Silence runs count every exactly silent sample
// once the latency has passed.
struct Timing {
  size_t onTime = 0, silent = 0, settling = 0, late = 0, early = 0, other = 0;
  // By switch: the longest run of silence from it to the next.
  std::vector<int64_t> longestSilence;
  int64_t firstStray = -1;  // the first late, early or other sample
};

std::ostream& operator<<(std::ostream& os, const Timing& t) {
  return os << t.onTime << " on time, " << t.silent << " silent, " << t.settling << " settling, " << t.late
            << " late, " << t.early << " early, " << t.other << " other (first at " << t.firstStray << ")";
}

class PathSwitchTimingTest : public ::testing::TestWithParam<Case> {
 protected:
  // The Flat program as the plug-in loads (LinPhase and Power on) with the
  // case's Resolution and QUIL, processing at its rate.
  void SetUp() override {
    const Case& c = GetParam();
    host = loadEditionOffline(*c.edition, 2);
    ASSERT_TRUE(host);
    ASSERT_EQ(host->getProgramName(), "Flat");
    ASSERT_GE(host->getParameter(kLinPhase), 0.5f);
    ASSERT_GE(host->getParameter(kPower), 0.5f);
    host->setParameter(kResolution, paramLongToCont(c.resolution, 3));
    host->setParameter(kQUIL, paramLongToCont(c.quil, 2));
    host->startProcessing(c.rate, static_cast<int32_t>(kBlock));
    latency = static_cast<size_t>(host->initialDelay());
    ASSERT_GT(latency, static_cast<size_t>(c.firDelay));
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
  size_t latency = 0;
};

}  // namespace

TEST_P(PathSwitchTimingTest, EverySampleComesAtItsTimeOrIsSilent) {
  const Case& c = GetParam();

  // The program as it stands, and with LinPhase or Power off: recalled
  // with the bank that holds it.
  const std::vector<uint8_t> flat = host->getChunk();
  host->setParameter(kLinPhase, 0.0f);
  const std::vector<uint8_t> iir = host->getChunk();
  host->setParameter(kLinPhase, 1.0f);
  host->setParameter(kPower, 0.0f);
  const std::vector<uint8_t> powerOff = host->getChunk();
  host->setParameter(kPower, 1.0f);
  const auto set = [this](int32_t index, float value) {
    return [this, index, value] { host->setParameter(index, value); };
  };
  const auto recall = [this](const std::vector<uint8_t>& bank) {
    return [this, &bank] { EXPECT_EQ(host->setChunk(bank), 0); };
  };

  // Switches far enough apart that each has come out whole before the
  // next, then Power off and on again within a few blocks: the silence may
  // then take in what the short-lived member ran as well.
  const size_t gap = (latency + static_cast<size_t>(c.firDelay)) / kBlock + 4, quick = 4;
  const int64_t d = c.firDelay, quickD = d + static_cast<int64_t>(quick * kBlock);
  const std::vector<Switch> switches = {
      {1 * gap, "Power off", set(kPower, 0.0f), d},
      {2 * gap, "Power on", set(kPower, 1.0f), d},
      {3 * gap, "LinPhase off", set(kLinPhase, 0.0f), d},
      {4 * gap, "LinPhase on", set(kLinPhase, 1.0f), d},
      {5 * gap, "recall LinPhase off", recall(iir), d},
      {6 * gap, "recall LinPhase on", recall(flat), d},
      {7 * gap, "recall Power off", recall(powerOff), d},
      {8 * gap, "recall Power on", recall(flat), d},
      {9 * gap, "Power off", set(kPower, 0.0f), d},
      {9 * gap + quick, "Power on", set(kPower, 1.0f), quickD},
  };

  const Stereo<double> in = music(10 * gap * kBlock, c.rate);
  Stereo<double> out(in.size());
  auto next = switches.begin();
  for (size_t block = 0; block * kBlock < in.size(); ++block) {
    for (; next != switches.end() && next->block == block; ++next) next->apply();
    const size_t at = block * kBlock, n = std::min(kBlock, in.size() - at);
    double* inputs[2] = {const_cast<double*>(in.left.data() + at), const_cast<double*>(in.right.data() + at)};
    double* outputs[2] = {out.left.data() + at, out.right.data() + at};
    ASSERT_TRUE(host->processDouble(inputs, outputs, static_cast<int32_t>(n)));
  }
  ASSERT_EQ(static_cast<size_t>(host->initialDelay()), latency);

  // Where a path between resamplers starts from silence, the delayed input
  // comes in through the resamplers' reach around its time: at the start
  // and after each switch.
  std::vector<size_t> onsets = {latency};
  for (const Switch& s : switches) onsets.push_back(s.block * kBlock + latency);
  const auto settling = [&](size_t i) {
    return std::any_of(onsets.begin(), onsets.end(), [&](size_t o) {
      return (i > o ? i - o : o - i) < static_cast<size_t>(c.reach);
    });
  };
  double peak = 0.0;
  for (size_t i = 0; i < in.size(); ++i) peak = std::max({peak, std::fabs(in.left[i]), std::fabs(in.right[i])});

  // Sample i against input sample `from` (silence past the end).
  const auto within = [&](size_t i, size_t from) {
    const double l = from < in.size() ? in.left[from] : 0.0, r = from < in.size() ? in.right[from] : 0.0;
    return std::fabs(out.left[i] - l) <= c.tolerance && std::fabs(out.right[i] - r) <= c.tolerance;
  };
  const auto lag = static_cast<size_t>(d);
  Timing t;
  t.longestSilence.assign(switches.size(), 0);
  int64_t run = 0;
  size_t owner = 0;  // the last switch before the sample
  for (size_t i = 0; i < out.size(); ++i) {
    while (owner + 1 < switches.size() && i >= switches[owner + 1].block * kBlock) ++owner;
    // Before the latency has passed the delayed input is silence.
    const size_t from = i >= latency ? i - latency : in.size();
    const bool silent = out.left[i] == 0.0 && out.right[i] == 0.0;
    run = silent && i >= latency ? run + 1 : 0;
    t.longestSilence[owner] = std::max(t.longestSilence[owner], run);
    if (within(i, from)) {
      ++t.onTime;
    } else if (silent) {
      ++t.silent;
    } else if (settling(i) && std::fabs(out.left[i]) <= peak && std::fabs(out.right[i]) <= peak) {
      ++t.settling;
    } else {
      if (t.firstStray < 0) t.firstStray = static_cast<int64_t>(i);
      if (from >= lag && from < in.size() && within(i, from - lag))
        ++t.late;
      else if (from < in.size() && within(i, from + lag))
        ++t.early;
      else
        ++t.other;
    }
  }

  std::ostringstream figures;
  figures << t << "; longest silence by switch:";
  for (int64_t s : t.longestSilence) figures << " " << s;
  RecordProperty("figures", figures.str());
  EXPECT_EQ(t.late + t.early + t.other, 0u) << "latency " << latency << ", D " << d << ": " << t;
  for (size_t s = 0; s < switches.size(); ++s)
    EXPECT_LE(t.longestSilence[s], switches[s].allowedSilence)
        << "after " << switches[s].what << " (switch " << s << ")";
}

INSTANTIATE_TEST_SUITE_P(Switches, PathSwitchTimingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
