// Bad audio from the host: one NaN, infinity or (in 64-bit) a value no float
// can hold.  Every member recovers on its own: the output is finite again
// within one block after the bad sample comes out, the other channel never
// notices, and once the tails have passed the output is what an effect
// given silence in place of the bad sample gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "editions/cove/cove_edition.h"
#include "engine/latency_delay_line.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/effect_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kBlock = 512;
// Samples after the bad one's output within which every tail has passed
// (the x4 member's kernel spans 16k host samples).
constexpr size_t kTails = 24000;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's build is slow: no latency padding, and the NaN and the
// value no float holds.
constexpr int32_t kLatencyMode = 0;
constexpr bool kEveryBadValue = false;
#else
constexpr int32_t kLatencyMode = 2;
constexpr bool kEveryBadValue = true;
#endif

struct Member {
  const char* name;
  float rate;
  bool power, linPhase, quil, located;
  Plugin* (*create)(audioMasterCallback) = &createArden;
};

const Member kMembers[] = {
    {"PlainIIR", 44100, true, false, false, false},     {"UpsampledIIR", 44100, true, false, true, false},
    {"Plain", 44100, true, true, false, false},         {"Upsampled", 48000, true, true, true, false},
    {"Downsampled2", 96000, true, true, false, false},  {"Downsampled4", 192000, true, true, false, false},
    {"PowerOff", 44100, false, false, false, false},    {"Located", 44100, true, false, false, true},
    {"CovePlain", 44100, true, false, false, false, &createCove},
    {"CoveTwiceRate", 44100, true, false, true, false, &createCove},
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// An effect made as the exported entry makes it, on its own recording host.
class Effect {
 public:
  explicit Effect(const Member& m) {
    hostBeingBuilt = &host_;
    plugin_ = m.create(&RecordingHost::callback);
    hostBeingBuilt = nullptr;
    e_ = plugin_->getAeffect();
    e_->user = &host_;
    plugin_->setLatencySettings(kLatencyMode);
    e_->setParameter(e_, kLinPhase, 0.0f);  // no kernel for every single edit
    e_->setParameter(e_, kChannel, paramLongToCont(1, 3));  // RIGHT: the sets alone
    // Shelves and a peak in both sets: state in every section, short tails.
    const struct {
      int band, type;
      float freq, q, gain;
    } bands[] = {{1, kLowShelf, 0.4f, 0.5f, 0.65f}, {3, kPeaking, 0.55f, 0.5f, 0.3f},
                 {6, kHighShelf, 0.8f, 0.5f, 0.6f}};
    for (int set = 0; set < 2; ++set)
      for (const auto& b : bands) {
        e_->setParameter(e_, bandIndex(BandField::kType, set, b.band), paramLongToCont(b.type, 14));
        e_->setParameter(e_, bandIndex(BandField::kFreq, set, b.band), b.freq);
        e_->setParameter(e_, bandIndex(BandField::kQ, set, b.band), b.q);
        e_->setParameter(e_, bandIndex(BandField::kGain, set, b.band), b.gain);
      }
    e_->setParameter(e_, kLinPhase, m.linPhase ? 1.0f : 0.0f);
    e_->dispatcher(e_, effSetSampleRate, 0, 0, nullptr, m.rate);
    e_->setParameter(e_, kQUIL, m.quil ? 1.0f : 0.0f);
    e_->dispatcher(e_, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    e_->setParameter(e_, kPower, m.power ? 1.0f : 0.0f);
    if (m.located) plugin_->locateFreq(3);
    e_->dispatcher(e_, effMainsChanged, 0, 0, nullptr, 0.0f);
    e_->dispatcher(e_, effMainsChanged, 0, 1, nullptr, 0.0f);
  }
  ~Effect() { e_->dispatcher(e_, effClose, 0, 0, nullptr, 0.0f); }
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  AEffect* effect() const { return e_; }
  Plugin& plugin() const { return *plugin_; }
  // Where a sample leaves: the reported latency, nothing while located.
  size_t latency(const Member& m) const {
    int64_t reported = 0;
    plugin_->calcProcessLatency(&reported, nullptr, nullptr);
    return m.located ? 0 : static_cast<size_t>(reported);
  }

 private:
  RecordingHost host_;
  Plugin* plugin_ = nullptr;
  AEffect* e_ = nullptr;
};

template <typename Sample>
void expectRecovery(const Member& m, double bad) {
  const std::string what = std::string(m.name) + " " + std::to_string(bad) +
                           (sizeof(Sample) == 4 ? " float" : " double");
  Effect hit(m), fresh(m);
  const size_t latency = hit.latency(m);
  const size_t at = 3 * kBlock + 100;  // the bad sample, in the left channel
  const auto clean = noise<Sample>(at + latency + kTails, 11);
  Stereo<Sample> in = clean;
  in.left[at] = static_cast<Sample>(bad);
  Stereo<Sample> silenced = clean;
  silenced.left[at] = 0;
  const auto out = runEffect(hit.effect(), in, kBlock);
  const auto reference = runEffect(fresh.effect(), silenced, kBlock);

  for (size_t i = 0; i < out.size(); ++i)  // the other channel never notices
    ASSERT_EQ(out.right[i], reference.right[i]) << what << " at " << i;
  for (size_t i = at + latency + kBlock; i < out.size(); ++i)
    ASSERT_TRUE(std::isfinite(out.left[i])) << what << " at " << i;
  for (size_t i = out.size() - 4096; i < out.size(); ++i)
    ASSERT_NEAR(out.left[i], reference.left[i], 1e-6) << what << " at " << i;
  float meters[2];
  hit.plugin().getMeters(&meters[0], &meters[1]);
  EXPECT_TRUE(std::isfinite(meters[0]) && std::isfinite(meters[1])) << what;
}

class BadAudioTest : public ::testing::TestWithParam<Member> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(BadAudioTest, RecoversWithinABlock) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf}) {
    expectRecovery<float>(GetParam(), bad);
    expectRecovery<double>(GetParam(), bad);
    if (!kEveryBadValue) break;
  }
  expectRecovery<double>(GetParam(), 1e300);
}

INSTANTIATE_TEST_SUITE_P(Members, BadAudioTest, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

// While a band is located the locate path writes every output sample: no
// bad one leaves through it either, also with the hunting gain at its top
// (+24 dB, Q 4.47) and the output 12 dB up, where 3e38 goes beyond the
// float range; once the tail has passed, the output is what 0 in place of
// the bad sample gives.
template <typename Sample>
void expectLocatedOutputFinite(double bad, bool midSide) {
  const Member& located =
      *std::find_if(std::begin(kMembers), std::end(kMembers), [](const Member& m) { return m.located; });
  const std::string what =
      std::to_string(bad) + (sizeof(Sample) == 4 ? " float" : " double") + (midSide ? " M/S" : "");
  const auto run = [&](const Stereo<Sample>& in) {
    Effect effect(located);
    AEffect* e = effect.effect();
    e->setParameter(e, kLRMS, midSide ? 1.0f : 0.0f);
    e->setParameter(e, kOutput, 1.0f);
    effect.plugin().setHuntingQ(0.0f);
    effect.plugin().setHuntingGain(1.0f);
    return runEffect(e, in, kBlock);
  };
  const size_t at = 3 * kBlock + 100;
  Stereo<Sample> in = noise<Sample>(at + kTails, 11);
  in.left[at] = 0;
  const auto reference = run(in);
  in.left[at] = static_cast<Sample>(bad);
  const auto out = run(in);
  const size_t badOut = badSamples(out);
  EXPECT_EQ(badOut, 0u) << what << ": " << badOut << " bad output samples";
  for (size_t i = out.size() - 4096; i < out.size(); ++i)
    ASSERT_NEAR(out.left[i], reference.left[i], 1e-6) << what << " at " << i;
}

TEST(BadAudioLocated, NoBadSampleLeaves) {
  ScopedConfigHome configHome;
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 3e38})
    for (bool midSide : {false, true}) {
      expectLocatedOutputFinite<float>(bad, midSide);
      expectLocatedOutputFinite<double>(bad, midSide);
    }
}

// A bad pair left behind where a longer padding wrote it never comes out
// once the padding grows back.
TEST(BadAudioDelayLine, StaleSlotsAreSweptWhenThePaddingGrows) {
  LatencyDelayLine line(16);
  __m128d pairs[16], scratch[16];
  Coding codings[16] = {}, codingScratch[16];
  const auto push = [&](double a, int64_t n, int64_t padding) {
    for (int64_t i = 0; i < n; ++i) pairs[i] = _mm_set1_pd(a);
    line.pushBlock(pairs, codings, n, padding, scratch, codingScratch);
  };
  push(1.0, 4, 10);
  push(std::numeric_limits<double>::quiet_NaN(), 1, 10);  // slot 4
  push(1.0, 1, 3);                                          // the ring is now slots 0..3
  push(1.0, 16, 3);
  for (int round = 0; round < 3; ++round) {
    push(1.0, 16, 10);
    for (const __m128d& p : pairs) ASSERT_FALSE(std::isnan(_mm_cvtsd_f64(p))) << round;
  }
}
