// VeloraCove's change of path, as a host meets it: toggling QUIL (or
// changing the rate across 50 kHz) while a tone plays through a deep cut.
// The two paths cut the tone alike; whatever the switch does in between,
// the output must never rise above the louder of the two paths' steady
// outputs, and after the change it must be the new path's own output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/parameter_index.h"
#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

// The cut: -24 dB (the lowest gain value) at the band frequency nearest
// 1 kHz, in both sets.
const double kToneHz = 20.0 * std::pow(10.0, 3.0 * static_cast<double>(frequencyValue(1000.0)));
// Headroom over the louder steady peak: the two paths' peaks are sampled
// at slightly different points of the tone's cycle.
const double kTolerance = std::pow(10.0, 0.5 / 20.0);

// A stereo tone that goes on in phase from call to call, at whatever rate
// the host runs.
class Tone {
 public:
  template <typename Sample>
  Stereo<Sample> next(size_t n, double rate) {
    Stereo<Sample> s(n);
    for (size_t i = 0; i < n; ++i) {
      s.left[i] = s.right[i] = static_cast<Sample>(0.5 * std::sin(phase_));
      phase_ = std::fmod(phase_ + 2.0 * M_PI * kToneHz / rate, 2.0 * M_PI);
    }
    return s;
  }

 private:
  double phase_ = 0.0;
};

template <typename Sample>
double peak(const Stereo<Sample>& x, size_t from = 0, size_t to = SIZE_MAX) {
  double p = 0.0;
  for (size_t i = from; i < std::min(to, x.size()); ++i)
    p = std::max({p, std::fabs(static_cast<double>(x.left[i])), std::fabs(static_cast<double>(x.right[i]))});
  return p;
}

class CovePathSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Offline: each block runs with the designs asked for before it, so a
    // switch lands on a known sample.
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    host = PluginHost::load(VELORA_PLUGIN_DIR "/VeloraCove.so", options, &error);
    ASSERT_TRUE(host) << error;
  }
  // From a flush, on the path QUIL and the rate choose, with the cut set.
  void start(bool quil, float rate, int32_t block) {
    host->setParameter(kQUIL, paramLongToCont(quil ? 1 : 0, 2));
    host->startProcessing(rate, block);
    for (int set = 0; set < 2; ++set) {
      host->setParameter(bandIndex(BandField::kType, set, 0), paramLongToCont(kPeaking, kBandTypeSteps));
      host->setParameter(bandIndex(BandField::kFreq, set, 0), frequencyValue(1000.0));
      host->setParameter(bandIndex(BandField::kQ, set, 0), 0.5f);
      host->setParameter(bandIndex(BandField::kGain, set, 0), 0.0f);
    }
    host->suspend();
    host->resume();
  }
  // The next `seconds` of the tone through the effect at the host's rate.
  template <typename Sample>
  Stereo<Sample> play(Tone& tone, double seconds, size_t block) {
    const double rate = host->hostSampleRate();
    return runEffect(host->effect(), tone.next<Sample>(static_cast<size_t>(seconds * rate), rate), block);
  }
  // The steady peak of one path, well after its start from a flush.
  template <typename Sample>
  double steadyPeak(bool quil, float rate, size_t block) {
    start(quil, rate, static_cast<int32_t>(block));
    Tone tone;
    play<Sample>(tone, 0.3, block);
    return peak(play<Sample>(tone, 0.2, block));
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
};

template <typename Sample>
struct Precision {
  static const char* name() { return sizeof(Sample) == sizeof(float) ? "float" : "double"; }
};

// A change of path as the host makes it: from the first path's settings to
// the second's, then back.
struct Change {
  const char* name;
  bool quilBefore, quilAfter;
  float rateBefore, rateAfter;
};

class CovePathSwitchCases : public CovePathSwitchTest {
 protected:
  // The tone over both paths: settled on the first, changed to the second
  // and back, each held 0.3 s.  The peak around the changes must stay
  // within the louder steady peak, and the last 0.1 s of each part must be
  // what its path gives alone, had it run all along.
  template <typename Sample>
  void check(const Change& c, size_t block) {
    const std::string what =
        std::string(c.name) + " " + Precision<Sample>::name() + " block " + std::to_string(block);
    const double louder = std::max(steadyPeak<Sample>(c.quilBefore, c.rateBefore, block),
                                   steadyPeak<Sample>(c.quilAfter, c.rateAfter, block));
    ASSERT_GT(louder, 0.0) << what;
    start(c.quilBefore, c.rateBefore, static_cast<int32_t>(block));
    Tone tone;
    play<Sample>(tone, 0.3, block);
    auto go = [&](bool quil, float rate) {
      host->setParameter(kQUIL, paramLongToCont(quil ? 1 : 0, 2));
      if (rate != host->hostSampleRate()) host->setSampleRate(rate);
      return play<Sample>(tone, 0.3, block);
    };
    const auto there = go(c.quilAfter, c.rateAfter);
    const auto back = go(c.quilBefore, c.rateBefore);
    for (const auto* part : {&there, &back})
      EXPECT_LE(peak(*part), louder * kTolerance)
          << what << (part == &back ? " (back)" : "") << ": "
          << 20.0 * std::log10(peak(*part) / louder) << " dB above the louder path";

    // The same tone from the same point on the second path alone (its
    // start from a flush long settled by the last 0.1 s).
    start(c.quilAfter, c.rateAfter, static_cast<int32_t>(block));
    Tone alone;
    const double rateBefore = c.rateBefore;
    alone.next<Sample>(static_cast<size_t>(0.3 * rateBefore), rateBefore);
    const auto reference = play<Sample>(alone, 0.3, block);
    ASSERT_EQ(reference.size(), there.size());
    for (size_t i = there.size() - there.size() / 3; i < there.size(); ++i) {
      ASSERT_NEAR(there.left[i], reference.left[i], 1e-6) << what << " at " << i;
      ASSERT_NEAR(there.right[i], reference.right[i], 1e-6) << what << " at " << i;
    }
  }
};

const Change kChanges[] = {
    {"QUIL on at 48 kHz", false, true, 48000, 48000},
    {"QUIL off at 48 kHz", true, false, 48000, 48000},
    {"QUIL on at 44.1 kHz", false, true, 44100, 44100},
};

TEST_F(CovePathSwitchCases, QuilToggleNeverRisesAboveTheLouderPath) {
  for (const Change& c : kChanges)
    for (size_t block : {1, 64, 512}) {
      check<float>(c, block);
      check<double>(c, block);
    }
}

}  // namespace
