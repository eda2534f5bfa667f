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
const char* precisionName() {
  return sizeof(Sample) == sizeof(float) ? "float" : "double";
}

// A QUIL toggle and the toggle back after `hold` seconds: after the new
// path has taken over, during the fade, or before the new path is heard.
struct Toggle {
  const char* name;
  bool quil;  // before the first toggle
  float rate;
  double hold;
};

class CovePathSwitchCases : public CovePathSwitchTest {
 protected:
  // The tone settled on one path, toggled to the other and back after the
  // hold, then held 0.3 s.  The peak around the toggles must stay within
  // the louder steady peak, and the last 0.1 s must be what the first path
  // gives alone, had it run all along.
  template <typename Sample>
  void check(const Toggle& t, size_t block) {
    const std::string what = std::string(t.name) + " " + precisionName<Sample>() + " block " + std::to_string(block);
    const double louder = std::max(steadyPeak<Sample>(t.quil, t.rate, block), steadyPeak<Sample>(!t.quil, t.rate, block));
    ASSERT_GT(louder, 0.0) << what;
    start(t.quil, t.rate, static_cast<int32_t>(block));
    Tone tone;
    play<Sample>(tone, 0.3, block);
    host->setParameter(kQUIL, paramLongToCont(t.quil ? 0 : 1, 2));
    const auto there = play<Sample>(tone, t.hold, block);
    host->setParameter(kQUIL, paramLongToCont(t.quil ? 1 : 0, 2));
    const auto back = play<Sample>(tone, 0.3, block);
    for (const auto* part : {&there, &back})
      EXPECT_LE(peak(*part), louder * kTolerance)
          << what << (part == &back ? " (back)" : "") << ": "
          << 20.0 * std::log10(peak(*part) / louder) << " dB above the louder path";

    // The same tone from the same point on the first path alone (its start
    // from a flush long settled by the last 0.1 s).
    start(t.quil, t.rate, static_cast<int32_t>(block));
    Tone alone;
    const double rate = t.rate;
    alone.next<Sample>(static_cast<size_t>(0.3 * rate) + there.size(), rate);
    const auto reference = play<Sample>(alone, 0.3, block);
    ASSERT_EQ(reference.size(), back.size());
    for (size_t i = back.size() - back.size() / 3; i < back.size(); ++i) {
      ASSERT_NEAR(back.left[i], reference.left[i], 1e-6) << what << " at " << i;
      ASSERT_NEAR(back.right[i], reference.right[i], 1e-6) << what << " at " << i;
    }
  }
};

// The new path is heard from 50 ms after a toggle, fully from 55 ms.
const Toggle kToggles[] = {
    {"QUIL on and off at 48 kHz", false, 48000, 0.3},
    {"QUIL off and on at 48 kHz", true, 48000, 0.3},
    {"QUIL on and off at 44.1 kHz", false, 44100, 0.3},
    {"QUIL on, off again within the fade", false, 48000, 0.0525},
    {"QUIL off, on again within the fade", true, 48000, 0.0525},
    {"QUIL on, off again before the fade", false, 48000, 0.02},
};

TEST_F(CovePathSwitchCases, QuilToggleNeverRisesAboveTheLouderPath) {
  for (const Toggle& t : kToggles)
    for (size_t block : {1, 64, 512}) {
      check<float>(t, block);
      check<double>(t, block);
    }
}

// With every band off both paths pass their input on exactly, 31 samples
// late, so the warm-up and the fade must too: impulses on every few
// samples through a toggle, each one exactly where it belongs.
TEST_F(CovePathSwitchTest, ImpulsesStayThirtyOneSamplesLateThroughAToggle) {
  auto train = []<typename Sample>(Sample, size_t n) {
    Stereo<Sample> s(n);
    for (size_t i = 3; i < n; i += 37) {
      s.left[i] = static_cast<Sample>(i % 2 ? 0.75 : -0.5);
      s.right[i] = static_cast<Sample>(i % 3 ? -0.25 : 1.0);
    }
    return s;
  };
  auto check = [&]<typename Sample>(Sample zero, bool quil, size_t block) {
    const std::string what = std::string(quil ? "QUIL off" : "QUIL on") + " " + precisionName<Sample>() +
                             " block " + std::to_string(block);
    host->setParameter(kQUIL, paramLongToCont(quil ? 1 : 0, 2));
    host->startProcessing(48000, static_cast<int32_t>(block));
    host->suspend();
    host->resume();
    const size_t before = 1000;
    const auto in = train(zero, before + 4800);  // past the warm-up and the fade
    Stereo<Sample> first(before), second(in.size() - before);
    std::copy_n(in.left.begin(), before, first.left.begin());
    std::copy_n(in.right.begin(), before, first.right.begin());
    std::copy(in.left.begin() + before, in.left.end(), second.left.begin());
    std::copy(in.right.begin() + before, in.right.end(), second.right.begin());
    const auto out1 = runEffect(host->effect(), first, block);
    host->setParameter(kQUIL, paramLongToCont(quil ? 0 : 1, 2));
    const auto out2 = runEffect(host->effect(), second, block);
    for (size_t i = 0; i < in.size(); ++i) {
      const Sample l = i < before ? out1.left[i] : out2.left[i - before];
      const Sample r = i < before ? out1.right[i] : out2.right[i - before];
      ASSERT_EQ(l, i < 31 ? zero : in.left[i - 31]) << what << " at " << i;
      ASSERT_EQ(r, i < 31 ? zero : in.right[i - 31]) << what << " at " << i;
    }
  };
  for (bool quil : {false, true})
    for (size_t block : {1, 64, 512}) {
      check(0.0f, quil, block);
      check(0.0, quil, block);
    }
}

}  // namespace
