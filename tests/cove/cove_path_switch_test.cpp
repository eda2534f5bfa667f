// VeloraCove's change of path, as a host meets it: toggling QUIL while a
// tone plays through a deep cut at its frequency.  The two paths cut the
// tone alike; whatever the switch does in between, the output must never
// rise above the louder of the two paths' steady outputs, and once the
// change is done it must be the new path's own output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/parameter_index.h"
#include "host/plugin_host.h"
#include "tests/cove/cove_host_fixture.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"

namespace {

// Headroom over the louder steady peak: the two paths' peaks are sampled
// at slightly different points of the tone's cycle.
const double kTolerance = std::pow(10.0, 0.5 / 20.0);

// The band frequency nearest to hz, as the parameter holds it.
double bandHz(double hz) { return 20.0 * std::pow(10.0, 3.0 * static_cast<double>(frequencyValue(hz))); }

// A stereo tone that goes on in phase from call to call.
class Tone {
 public:
  explicit Tone(double hz) : hz_(hz) {}
  template <typename Sample>
  Stereo<Sample> next(size_t n, double rate) {
    Stereo<Sample> s(n);
    for (size_t i = 0; i < n; ++i) {
      s.left[i] = s.right[i] = static_cast<Sample>(0.5 * std::sin(phase_));
      phase_ = std::fmod(phase_ + 2.0 * M_PI * hz_ / rate, 2.0 * M_PI);
    }
    return s;
  }

 private:
  double hz_;
  double phase_ = 0.0;
};

template <typename Sample>
double peak(const Stereo<Sample>& x) {
  double p = 0.0;
  for (size_t i = 0; i < x.size(); ++i)
    p = std::max({p, std::fabs(static_cast<double>(x.left[i])), std::fabs(static_cast<double>(x.right[i]))});
  return p;
}

template <typename Sample>
const char* precisionName() {
  return sizeof(Sample) == sizeof(float) ? "float" : "double";
}

// -24 dB (the lowest gain value) in band 0 of both sets.
struct Cut {
  double hz;
  float q;
};

class CovePathSwitchTest : public CoveHostFixture {
 protected:
  // From a flush, on the path QUIL chooses at 48 kHz, with the cut set
  // (every band off without one).
  void start(bool quil, int32_t block, const Cut* cut = nullptr) {
    host->setParameter(kQUIL, paramLongToCont(quil ? 1 : 0, 2));
    host->startProcessing(48000, block);
    if (cut) {
      for (int set = 0; set < 2; ++set) {
        host->setParameter(bandIndex(BandField::kType, set, 0), paramLongToCont(kPeaking, kBandTypeSteps));
        host->setParameter(bandIndex(BandField::kFreq, set, 0), frequencyValue(cut->hz));
        host->setParameter(bandIndex(BandField::kQ, set, 0), cut->q);
        host->setParameter(bandIndex(BandField::kGain, set, 0), 0.0f);
      }
    }
    host->suspend();
    host->resume();
  }
  void setQuil(bool on) { host->setParameter(kQUIL, paramLongToCont(on ? 1 : 0, 2)); }
  // The next `seconds` of the tone through the effect.
  template <typename Sample>
  Stereo<Sample> play(Tone& tone, double seconds, size_t block) {
    return runEffect(host->effect(), tone.next<Sample>(static_cast<size_t>(seconds * 48000.0), 48000.0), block);
  }
};

// A QUIL toggle and the toggle back `hold` seconds later: after the new
// path has taken over, or while it still warms up or fades in.  `settle`
// is long enough for the cut's slowest path to settle from a flush.
struct Toggle {
  const char* name;
  Cut cut;
  bool quil;  // before the first toggle
  double settle, hold;
};

class CovePathSwitchCases : public CovePathSwitchTest {
 protected:
  // The tone through the cut on one path alone, for the steady peak.
  template <typename Sample>
  double steadyPeak(const Toggle& t, bool quil, size_t block) {
    start(quil, static_cast<int32_t>(block), &t.cut);
    Tone tone(bandHz(t.cut.hz));
    play<Sample>(tone, t.settle, block);
    return peak(play<Sample>(tone, 0.2, block));
  }
  // The last 0.1 s of `got` must be what the path QUIL chooses gives alone
  // from a flush, `seconds` of the tone from `skipped` samples on: a path
  // that took over from empty states has settled by then as it would from
  // a flush.
  template <typename Sample>
  void expectAlone(const Toggle& t, bool quil, size_t skipped, double seconds, const Stereo<Sample>& got,
                   size_t block, const std::string& what) {
    start(quil, static_cast<int32_t>(block), &t.cut);
    Tone alone(bandHz(t.cut.hz));
    alone.next<Sample>(skipped, 48000.0);
    const auto reference = play<Sample>(alone, seconds, block);
    ASSERT_EQ(reference.size(), got.size());
    for (size_t i = got.size() - 4800; i < got.size(); ++i) {
      ASSERT_NEAR(got.left[i], reference.left[i], 1e-6) << what << " at " << i;
      ASSERT_NEAR(got.right[i], reference.right[i], 1e-6) << what << " at " << i;
    }
  }
  // The tone settled on one path, toggled to the other and back after the
  // hold, then held for `settle`.  The peak around the toggles must stay
  // within the louder steady peak; a hold as long as `settle` must end in
  // what the other path gives alone, and the last 0.1 s must be what the
  // first path gives alone, had it run all along.
  template <typename Sample>
  void check(const Toggle& t, size_t block) {
    const std::string what = std::string(t.name) + " " + precisionName<Sample>() + " block " + std::to_string(block);
    const double louder = std::max(steadyPeak<Sample>(t, t.quil, block), steadyPeak<Sample>(t, !t.quil, block));
    ASSERT_GT(louder, 0.0) << what;
    start(t.quil, static_cast<int32_t>(block), &t.cut);
    Tone tone(bandHz(t.cut.hz));
    play<Sample>(tone, t.settle, block);
    setQuil(!t.quil);
    const auto there = play<Sample>(tone, t.hold, block);
    setQuil(t.quil);
    const auto back = play<Sample>(tone, t.settle, block);
    for (const auto* part : {&there, &back})
      EXPECT_LE(peak(*part), louder * kTolerance)
          << what << (part == &back ? " (back)" : "") << ": "
          << 20.0 * std::log10(peak(*part) / louder) << " dB above the louder path";

    const size_t settled = static_cast<size_t>(t.settle * 48000.0);
    if (t.hold >= t.settle) expectAlone(t, !t.quil, settled, t.hold, there, block, what + " (there)");
    expectAlone(t, t.quil, settled + there.size(), t.settle, back, block, what);
  }
};

const Cut kTone1k = {1000.0, 0.5f};  // Q 1
// Q 20 low down: its filters take some 0.4 s to settle.
const Cut kNarrowLow = {40.0, 1.0f};

const Toggle kToggles[] = {
    {"QUIL on and off", kTone1k, false, 0.3, 0.3},
    {"QUIL off and on", kTone1k, true, 0.3, 0.3},
    {"QUIL on, off again in the fade", kTone1k, false, 0.3, 0.004},
    {"QUIL off, on again in the fade", kTone1k, true, 0.3, 0.004},
    {"QUIL on, off again at once", kTone1k, false, 0.3, 0.001},
    {"narrow low cut, QUIL on and off", kNarrowLow, false, 1.5, 1.5},
    {"narrow low cut, QUIL off and on", kNarrowLow, true, 1.5, 1.5},
    {"narrow low cut, QUIL on, off again while it settles", kNarrowLow, false, 1.5, 0.1},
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
    start(quil, static_cast<int32_t>(block));
    const size_t before = 1000;
    const auto in = train(zero, before + 4800);  // past the warm-up and the fade
    Stereo<Sample> first(before), second(in.size() - before);
    std::copy_n(in.left.begin(), before, first.left.begin());
    std::copy_n(in.right.begin(), before, first.right.begin());
    std::copy(in.left.begin() + before, in.left.end(), second.left.begin());
    std::copy(in.right.begin() + before, in.right.end(), second.right.begin());
    const auto out1 = runEffect(host->effect(), first, block);
    setQuil(!quil);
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
