// Power and LinPhase switched while music plays, in latency mode 2 with the
// Flat program: every path then gives the input delayed by the reported
// latency L, the linear phase through its FIR stage and a padding of L
// minus the stage's delay, the IIR path and the Power-off member through a
// padding of L.  A switch may lose what the FIR stage held (silence for at
// most the stage's delay) but every sample that comes out comes at its
// own time: the input delayed by L, or exact silence.  The same for
// switches by program recall, and for switches a call or a few apart:
// only what a path held inside when it stopped is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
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
  // With blocks of 512 announced, and of 4096.
  int64_t firDelay, firDelayAt4096;
  // The IIR path's own delay: 63 where it runs between resamplers (QUIL
  // below 80 kHz), else 0.
  int64_t iirDelay;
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
    {"ArdenLow44k", &kArdenFile, 0, false, 44100.0f, 2048 + 512 - 1, 2048 + 4096 - 1, 0, kRounding, 0},
    {"ArdenMedium44k", &kArdenFile, 1, false, 44100.0f, 4096 + 512 - 1, 4096 + 4096 - 1, 0, kRounding, 0},
    {"ArdenHigh44k", &kArdenFile, 2, false, 44100.0f, 8192 + 512 - 1, 8192 + 4096 - 1, 0, kRounding, 0},
    {"Brisk44k", &kBriskFile, 0, false, 44100.0f, 2048 + 512 - 1, 2048 + 4096 - 1, 0, kRounding, 0},
    {"ArdenLow192k", &kArdenFile, 0, false, 192000.0f, 255 + 4 * (2048 + 128 - 1), 255 + 4 * (2048 + 1024 - 1), 0,
     kRipple, kQuarterReach},
    {"ArdenMedium192k", &kArdenFile, 1, false, 192000.0f, 255 + 4 * (4096 + 128 - 1),
     255 + 4 * (4096 + 1024 - 1), 0, kRipple, kQuarterReach},
    {"ArdenHigh192k", &kArdenFile, 2, false, 192000.0f, 255 + 4 * (8192 + 128 - 1), 255 + 4 * (8192 + 1024 - 1),
     0, kRipple, kQuarterReach},
    {"Brisk192k", &kBriskFile, 0, false, 192000.0f, 255 + 4 * (2048 + 128 - 1), 255 + 4 * (2048 + 1024 - 1), 0,
     kRipple, kQuarterReach},
    {"ArdenLowQuil44k", &kArdenFile, 0, true, 44100.0f, 62 + (4096 + 1024) / 2, 62 + (4096 + 8192) / 2, 63, kRipple,
     kTwiceReach},
    {"ArdenLowQuil192k", &kArdenFile, 0, true, 192000.0f, 126 + 2 * (4096 + 256 - 1), 126 + 2 * (4096 + 2048 - 1),
     0, kRipple, kHalfReach},
};

// Music-like: in each channel partials of random pitch below 6 kHz (well
// inside the pass band of every path), each swelling and fading at its own
// slow pace.  Made as it is played, for streams whose length comes out as
// they run.
class Music {
 public:
  explicit Music(double rate) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pitch(60.0, 6000.0), level(0.01, 0.06), pace(0.3, 3.0),
        phase(0.0, 2 * M_PI);
    for (std::vector<Partial>* channel : {&left_, &right_})
      for (int partial = 0; partial < 16; ++partial) {
        Partial p;
        p.a = level(rng);
        p.swell = Phasor(2 * M_PI * pace(rng) / rate, phase(rng));
        p.tone = Phasor(2 * M_PI * pitch(rng) / rate, phase(rng));
        channel->push_back(p);
      }
  }
  // The next n samples, after those of `s`.
  void append(Stereo<double>& s, size_t n) {
    for (size_t k = 0; k < n; ++k) {
      s.left.push_back(next(left_));
      s.right.push_back(next(right_));
    }
  }

 private:
  // sin(step·i + phase) at sample i, turned sample by sample (cheaper than
  // the sine itself where the tests run without optimization).
  struct Phasor {
    Phasor() = default;
    Phasor(double step, double phase)
        : c(std::cos(phase)), s(std::sin(phase)), turnC(std::cos(step)), turnS(std::sin(step)) {}
    double next() {
      const double v = s, nc = c * turnC - s * turnS;
      s = s * turnC + c * turnS;
      c = nc;
      return v;
    }
    double c = 1.0, s = 0.0, turnC = 1.0, turnS = 0.0;
  };
  struct Partial {
    double a;
    Phasor swell, tone;
  };
  static double next(std::vector<Partial>& partials) {
    double v = 0.0;
    for (Partial& p : partials) v += p.a * (0.6 + 0.4 * p.swell.next()) * p.tone.next();
    return v;
  }
  std::vector<Partial> left_, right_;
};

Stereo<double> music(size_t n, double rate) {
  Stereo<double> s;
  Music(rate).append(s, n);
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
  void SetUp() override { start(static_cast<int32_t>(kBlock)); }

  // A new instance, as SetUp makes, with `block` frames announced.
  void start(int32_t block) {
    const Case& c = GetParam();
    host.reset();
    host = loadEditionOffline(*c.edition, 2);
    ASSERT_TRUE(host);
    ASSERT_EQ(host->getProgramName(), "Flat");
    ASSERT_GE(host->getParameter(kLinPhase), 0.5f);
    ASSERT_GE(host->getParameter(kPower), 0.5f);
    host->setParameter(kResolution, paramLongToCont(c.resolution, 3));
    host->setParameter(kQUIL, paramLongToCont(c.quil, 2));
    host->startProcessing(c.rate, block);
    latency = static_cast<size_t>(host->initialDelay());
    ASSERT_GT(latency, static_cast<size_t>(static_cast<size_t>(block) == kBlock ? c.firDelay : c.firDelayAt4096));
  }

  // The program as it stands, and with LinPhase or Power off: each
  // recalled with the bank that holds it.
  struct Banks {
    std::vector<uint8_t> flat, iir, powerOff;
  };
  Banks banks() {
    Banks b;
    b.flat = host->getChunk();
    host->setParameter(kLinPhase, 0.0f);
    b.iir = host->getChunk();
    host->setParameter(kLinPhase, 1.0f);
    host->setParameter(kPower, 0.0f);
    b.powerOff = host->getChunk();
    host->setParameter(kPower, 1.0f);
    return b;
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
  size_t latency = 0;
};

}  // namespace

TEST_P(PathSwitchTimingTest, EverySampleComesAtItsTimeOrIsSilent) {
  const Case& c = GetParam();

  const auto [flat, iir, powerOff] = banks();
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


namespace {

// Calls as a host makes them: blocks of 512 announced and played, or 4096
// announced and blocks of random sizes from 1 to 4096 played.
struct Pattern {
  const char* name;
  int32_t announced;
  bool random;
};
const Pattern kPatterns[] = {{"blocks of 512", 512, false}, {"random blocks", 4096, true}};

// A run of one path: from the first input it took to the first it did not
// take (past the stream's end for the last), and the path's own delay.
struct PathRun {
  size_t start, end;
  int kind;  // 0 Power off, 1 IIR, 2 linear phase
  int64_t delay;
};

// A scenario of the stream: its switches and calls start at `start`.
struct Step {
  std::string what;
  size_t start;
  // Whether its switch goes onto the FIR path: it may bring no silence at all.
  bool ontoFir;
  // What the check found: samples not as the model has them, and the
  // longest silence.
  size_t wrong = 0;
  int64_t longestSilence = 0;
};

// Where the stream's output goes wrong, step by step, and its longest
// silence.
struct QuickTiming {
  std::vector<Step> steps;
  size_t wrong = 0;
  int64_t longestSilence = 0;
  int64_t firstWrong = -1;
};

std::ostream& operator<<(std::ostream& os, const QuickTiming& t) {
  os << t.wrong << " wrong (first at " << t.firstWrong << "), longest silence " << t.longestSilence
     << "; by step:";
  for (const Step& s : t.steps)
    os << "\n  " << s.what << ": longest silence " << s.longestSilence << ", " << s.wrong << " wrong";
  return os;
}

}  // namespace

// Quick switches over music, each a block or a few apart, then at every
// call, then by recall: for every output time the sample of a path that
// processed that input, at its time; silence only for input no path
// processed, which is what a path held inside when it stopped (input it
// took less than its own delay before the switch).  So a switch onto the
// linear phase brings no silence, one away from it at most the FIR
// stage's delay D, and no sequence of switches more.  Where a path between
// resamplers starts, its output settles within their reach.
TEST_P(PathSwitchTimingTest, QuickSwitchesLoseOnlyWhatAPathHeld) {
  const Case& c = GetParam();
  for (const Pattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    if (static_cast<size_t>(pattern.announced) != kBlock) start(pattern.announced);
    ASSERT_FALSE(HasFatalFailure());
    const int64_t d = static_cast<size_t>(pattern.announced) == kBlock ? c.firDelay : c.firDelayAt4096;

    const auto [flat, iir, powerOff] = banks();

    Music source(c.rate);
    Stereo<double> in, out;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> randomFrames(1, pattern.announced);
    bool power = true, linPhase = true;
    std::vector<PathRun> runs;
    QuickTiming t;

    // One call; answers its frames.
    const auto play = [&]() -> size_t {
      const auto n = static_cast<size_t>(pattern.random ? randomFrames(rng) : pattern.announced);
      const size_t at = in.size();
      source.append(in, n);
      out.left.resize(in.size());
      out.right.resize(in.size());
      double* inputs[2] = {in.left.data() + at, in.right.data() + at};
      double* outputs[2] = {out.left.data() + at, out.right.data() + at};
      EXPECT_TRUE(host->processDouble(inputs, outputs, static_cast<int32_t>(n)));
      const int kind = !power ? 0 : linPhase ? 2 : 1;
      if (runs.empty() || runs.back().kind != kind)
        runs.push_back({at, 0, kind, kind == 2 ? d : kind == 1 ? c.iirDelay : 0});
      runs.back().end = in.size();
      return n;
    };
    const auto playCalls = [&](int calls) {
      size_t frames = 0;
      for (int k = 0; k < calls; ++k) frames += play();
      return frames;
    };
    const auto playFor = [&](size_t frames) {
      for (size_t played = 0; played < frames;) played += play();
    };
    const auto setPower = [&](bool on) {
      host->setParameter(kPower, on ? 1.0f : 0.0f);
      power = on;
    };
    const auto setLinPhase = [&](bool on) {
      host->setParameter(kLinPhase, on ? 1.0f : 0.0f);
      linPhase = on;
    };
    const auto recall = [&](const std::vector<uint8_t>& bank) {
      EXPECT_EQ(host->setChunk(bank), 0);
      power = &bank != &powerOff;
      linPhase = &bank != &iir;
    };
    const auto step = [&](std::string what, bool ontoFir = false) {
      t.steps.push_back({std::move(what), in.size(), ontoFir});
    };

    // Single switches (and Power off and on again a few calls apart), each
    // after the path before it has given all it holds (and settled between
    // resamplers).
    const size_t whole = static_cast<size_t>(d + 2 * c.reach) + 1024;
    step("start");
    playFor(whole);
    struct Single {
      const char* what;
      bool ontoFir;
      std::function<void()> apply;
    };
    const Single singles[] = {
        {"Power off", false, [&] { setPower(false); }},
        {"Power on", true, [&] { setPower(true); }},
        {"LinPhase off", false, [&] { setLinPhase(false); }},
        {"LinPhase on", true, [&] { setLinPhase(true); }},
        {"recall LinPhase off", false, [&] { recall(iir); }},
        {"recall LinPhase on", true, [&] { recall(flat); }},
        {"recall Power off", false, [&] { recall(powerOff); }},
        {"recall Power on", true, [&] { recall(flat); }},
        // As a double click on Power does.
        {"Power off, on 1 call later", false,
         [&] {
           setPower(false);
           playCalls(1);
           setPower(true);
         }},
        {"Power off, on 2 calls later", false,
         [&] {
           setPower(false);
           playCalls(2);
           setPower(true);
         }},
        {"Power off, on 4 calls later", false,
         [&] {
           setPower(false);
           playCalls(4);
           setPower(true);
         }},
    };
    for (const Single& s : singles) {
      step(s.what, s.ontoFir);
      s.apply();
      playFor(whole);
    }
    // Off and on again k calls apart, the linear phase running as long
    // again before the next: k from 1 until both have run longer than D.
    const std::pair<const char*, std::function<void(bool)>> switched[] = {{"Power", setPower},
                                                                          {"LinPhase", setLinPhase}};
    for (const auto& [name, set] : switched) {
      for (int k = 1;; k = k < 4 ? k + 1 : 2 * k) {
        step(std::string(name) + " off/on " + std::to_string(k) + " calls apart");
        set(false);
        const size_t off = playCalls(k);
        set(true);
        const size_t on = playCalls(k);
        if (off > static_cast<size_t>(d) && on > static_cast<size_t>(d)) break;
      }
    }
    step("Power toggled at every call (100 calls)");
    for (int k = 0; k < 100; ++k) {
      setPower(!power);
      play();
    }
    step("LinPhase toggled at every call (8 calls)");
    for (int k = 0; k < 8; ++k) {
      setLinPhase(!linPhase);
      play();
    }
    step("recalls 3 calls apart (8 recalls)");
    for (int k = 0; k < 8; ++k) {
      const std::vector<uint8_t>* cycle[] = {&iir, &flat, &powerOff, &flat};
      recall(*cycle[k % 4]);
      playCalls(3);
    }
    // The linear phase runs on until all of it has come out.
    step("end");
    playFor(latency + whole);
    ASSERT_EQ(static_cast<size_t>(host->initialDelay()), latency);
    runs.back().end = std::numeric_limits<size_t>::max();

    // The model: input u comes out at u + latency when its path ran on
    // past u + its delay, else that slot is silent.  Where a path between
    // resamplers starts, within their reach of its first input's time,
    // the output may be anything up to the input's peak.
    std::vector<uint8_t> settling(out.size(), 0);
    for (const PathRun& r : runs)
      for (int64_t i = static_cast<int64_t>(r.start + latency) - c.reach;
           i < static_cast<int64_t>(r.start + latency) + c.reach; ++i)
        if (i >= 0 && static_cast<size_t>(i) < out.size()) settling[static_cast<size_t>(i)] = 1;
    double peak = 0.0;
    for (size_t i = 0; i < in.size(); ++i) peak = std::max({peak, std::fabs(in.left[i]), std::fabs(in.right[i])});
    // The step a sample's trouble belongs to: that of the switch which
    // lost its input, at most D later.
    size_t owner = 0;
    const auto stepOf = [&](size_t u) -> Step& {
      const size_t at = u + static_cast<size_t>(d);
      while (owner + 1 < t.steps.size() && t.steps[owner + 1].start <= at) ++owner;
      while (owner > 0 && t.steps[owner].start > at) --owner;
      return t.steps[owner];
    };
    size_t run = 0;
    int64_t silence = 0;
    const auto endSilence = [&](size_t i) {
      if (silence == 0) return;
      Step& s = stepOf(i - static_cast<size_t>(silence) - latency);
      s.longestSilence = std::max(s.longestSilence, silence);
      t.longestSilence = std::max(t.longestSilence, silence);
      silence = 0;
    };
    for (size_t i = latency; i < out.size(); ++i) {
      const size_t u = i - latency;
      while (runs[run].end <= u) ++run;
      const bool processed = u + static_cast<size_t>(runs[run].delay) < runs[run].end;
      const bool silent = out.left[i] == 0.0 && out.right[i] == 0.0;
      const bool onTime = std::fabs(out.left[i] - in.left[u]) <= c.tolerance &&
                          std::fabs(out.right[i] - in.right[u]) <= c.tolerance;
      bool right = processed ? onTime : silent;
      if (settling[i]) right = std::fabs(out.left[i]) <= peak && std::fabs(out.right[i]) <= peak;
      if (!right) {
        ++stepOf(u).wrong, ++t.wrong;
        if (t.firstWrong < 0) t.firstWrong = static_cast<int64_t>(i);
      }
      if (silent)
        ++silence;
      else
        endSilence(i);
    }
    endSilence(out.size());

    std::ostringstream figures;
    figures << t;
    RecordProperty(std::string("figures, ") + pattern.name, figures.str());
    EXPECT_EQ(t.wrong, 0u) << "latency " << latency << ", D " << d << ": " << t;
    EXPECT_LE(t.longestSilence, d) << t;
    for (const Step& s : t.steps) {
      if (s.ontoFir) {
        EXPECT_EQ(s.longestSilence, 0) << s.what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, PathSwitchTimingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
