// No bad sample leaves a plug-in: one NaN, one infinity or one 3e38 (finite,
// but beyond the float range once boosted) in the left input of one block,
// through every path of the three editions as a host drives them, in float
// and double processing, with M/S off and on, with bands that boost and
// with every band off.  Every output sample is finite and within the float
// range (a double output beyond it counts as bad too: a float output would
// hold it as an infinity), and once the bad sample's tail has passed, the
// output is what the input with 0 in its place gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/engine/iir_path_host.h"
#include "tests/support/temp_folder.h"

namespace {

using iir_host::BandSetting;
using iir_host::setBandBoth;

// Two of the frame's blocks a call.
constexpr size_t kBlock = 1024;
// The bad sample: 24 samples before the end of a call, so that a latency
// padding carries it into the next.
constexpr size_t kAt = 3 * kBlock + 1000;
// Samples after the bad one's output within which every tail has passed
// (the x4 member's kernel spans 16k host samples).
constexpr size_t kTails = 24000;

struct BadValue {
  const char* name;
  double value;
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's build is slow: the NaN and the finite value.
constexpr BadValue kBadValues[] = {{"NaN", std::numeric_limits<double>::quiet_NaN()}, {"3e38", 3e38}};
#else
constexpr BadValue kBadValues[] = {{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                   {"inf", std::numeric_limits<double>::infinity()},
                                   {"3e38", 3e38}};
#endif

struct Path {
  const char* name;
  const EditionFile* edition;
  float rate;
  bool power, linPhase, quil;
  // VeloraArden pads its IIR and Power-off paths by 63 samples, VeloraBrisk
  // to the compensated latency (the default); VeloraCove always by 31.
  int latencyMode;
};

void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

const Path kPaths[] = {
    {"ArdenPlainIIR", &kArdenFile, 44100, true, false, false, 1},
    {"ArdenUpsampledIIR", &kArdenFile, 44100, true, false, true, 1},
    {"ArdenPlain", &kArdenFile, 44100, true, true, false, 1},
    {"ArdenUpsampled", &kArdenFile, 48000, true, true, true, 1},
    {"ArdenDownsampled2", &kArdenFile, 96000, true, true, false, 1},
    {"ArdenDownsampled4", &kArdenFile, 192000, true, true, false, 1},
    {"ArdenPowerOff", &kArdenFile, 44100, false, true, false, 1},
    {"BriskPlainIIR", &kBriskFile, 44100, true, false, false, 2},
    {"BriskUpsampledIIR", &kBriskFile, 44100, true, false, true, 2},
    {"BriskPlain", &kBriskFile, 44100, true, true, false, 2},
    {"BriskUpsampled", &kBriskFile, 48000, true, true, true, 2},
    {"BriskDownsampled2", &kBriskFile, 96000, true, true, false, 2},
    {"BriskDownsampled4", &kBriskFile, 192000, true, true, false, 2},
    {"BriskPowerOff", &kBriskFile, 44100, false, false, false, 2},
    {"CovePlain", &kCoveFile, 44100, true, false, false, 2},
    {"CoveTwiceRate", &kCoveFile, 44100, true, false, true, 2},
    {"CovePowerOff", &kCoveFile, 44100, false, false, false, 2},
};

// The path's plug-in as a host sets it up, the output 6 dB up: boosted, with
// a bass shelf, a wide peak of +24 dB and a treble shelf in both sets, so
// that 3e38 goes beyond the float range in the internal channels; or with
// every band off, where with M/S it stays within the range in each coded
// channel and goes beyond it only decoded.  Fails the test when the file
// does not load.
class Session {
 public:
  Session(const Path& p, bool midSide, bool boosted) {
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;  // the designs land before each block
    host_ = loadEdition(*p.edition, p.latencyMode, options);
    if (!host_) return;
    host_->setParameter(kLinPhase, 0.0f);  // no kernel for every single edit
    for (int band = 0; band < kNumBands; ++band) iir_host::setBandType(*host_, band, kFirstBypass);
    if (boosted) {
      setBandBoth(*host_, 0, BandSetting{kLowShelf, 200.0, 0.5f, 0.625f});
      setBandBoth(*host_, 2, BandSetting{kPeaking, 1000.0, 0.0f, 1.0f});
      setBandBoth(*host_, 5, BandSetting{kHighShelf, 5000.0, 0.5f, 0.625f});
    }
    host_->setParameter(kLinPhase, p.linPhase ? 1.0f : 0.0f);
    host_->setParameter(kLRMS, midSide ? 1.0f : 0.0f);
    host_->setParameter(kOutput, 0.75f);
    host_->startProcessing(p.rate, static_cast<int32_t>(kBlock));
    host_->setParameter(kQUIL, p.quil ? 1.0f : 0.0f);
    host_->setParameter(kPower, p.power ? 1.0f : 0.0f);
    host_->suspend();
    host_->resume();
  }

  bool loaded() const { return host_ != nullptr; }
  size_t latency() const { return static_cast<size_t>(host_->initialDelay()); }
  template <typename Sample>
  Stereo<Sample> run(const Stereo<Sample>& in) {
    return runEffect(host_->effect(), in, kBlock);
  }

 private:
  std::unique_ptr<PluginHost> host_;
};

using Case = std::tuple<Path, bool>;  // bool: M/S

class FiniteOutputTest : public ::testing::TestWithParam<Case> {
 protected:
  template <typename Sample>
  void expectFiniteOutput(bool boosted) {
    const auto& [path, midSide] = GetParam();
    Session reference(path, midSide, boosted);
    ASSERT_TRUE(reference.loaded());
    const size_t length = kAt + reference.latency() + kTails;
    Stereo<Sample> clean = noise<Sample>(length, 7);
    clean.left[kAt] = 0;
    const Stereo<Sample> expected = reference.run(clean);
    for (const BadValue& bad : kBadValues) {
      const std::string what = std::string(bad.name) + (sizeof(Sample) == 4 ? " float" : " double") +
                               (boosted ? " boosted" : " flat");
      Session hit(path, midSide, boosted);
      ASSERT_TRUE(hit.loaded());
      Stereo<Sample> in = clean;
      in.left[kAt] = static_cast<Sample>(bad.value);
      const Stereo<Sample> out = hit.run(in);
      const size_t badOut = badSamples(out);
      EXPECT_EQ(badOut, 0u) << what << ": " << badOut << " bad output samples";
      for (size_t i = length - 2048; i < length; ++i) {
        ASSERT_NEAR(out.left[i], expected.left[i], 1e-6) << what << " at " << i;
        ASSERT_NEAR(out.right[i], expected.right[i], 1e-6) << what << " at " << i;
      }
    }
  }

  ScopedConfigHome configHome;
};

}  // namespace

TEST_P(FiniteOutputTest, BadInputSampleNeverLeaves) {
  for (bool boosted : {true, false}) {
    expectFiniteOutput<float>(boosted);
    expectFiniteOutput<double>(boosted);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FiniteOutputTest,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::Bool()),
                         [](const auto& info) {
                           const Path& path = std::get<0>(info.param);
                           return std::string(path.name) + (std::get<1>(info.param) ? "_MS" : "_LR");
                         });
