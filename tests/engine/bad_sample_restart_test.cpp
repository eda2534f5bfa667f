// One NaN in the left input and one infinity in the right, through every IIR
// member as a host drives it: once the bad block has come out (at the
// reported latency), each channel goes on as if it had started afresh, with
// no burst louder than the signal.  The reference is the same input with
// the two bad samples set to 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr float kRate = 44100.0f;
constexpr size_t kLength = 2 * 44100;
// The bad samples: near the end of block 40, so that a ring that only
// passes them on would still hold them when the block ends: the left one
// in the interpolation ring (the last 64 inputs), the right one, 80
// samples before the end, only in the decimation ring of the double-rate
// chain's output.
constexpr size_t kBadBlock = 40;
constexpr size_t kBad[2] = {kBadBlock * kBlock + kBlock - 12, kBadBlock * kBlock + kBlock - 80};
// What a restart from zero states may add to the clean run's peak.
constexpr double kRestartDb = 3.0;

struct Member {
  const char* name;
  const EditionFile* edition;
  bool quil;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

const Member kMembers[] = {
    {"ArdenPlainIIR", &kArdenFile, false}, {"ArdenUpsampledIIR", &kArdenFile, true},
    {"BriskPlainIIR", &kBriskFile, false}, {"BriskUpsampledIIR", &kBriskFile, true},
    {"CovePlain", &kCoveFile, false},      {"CoveTwiceRate", &kCoveFile, true},
};

// Band 1 of both sets; Q value 0.5 and, where the shape has one, +12 dB.
struct Shape {
  const char* name;
  int64_t type;
  double hz;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Shape kShapes[] = {
    {"LowShelf40Hz", kLowShelf, 40.0}, {"LowCut24At40Hz", kLowCut24, 40.0}, {"Peak80Hz", kPeaking, 80.0},
    // Nothing but the resamplers (with QUIL) holds the bad samples.
    {"AllBypassed", kFirstBypass, 40.0}};

// 0.2 rms of noise and a 55 Hz tone of 0.3, both channels their own noise.
std::vector<std::vector<double>> bassHeavyInput() {
  std::mt19937 rng(31);
  std::normal_distribution<double> d(0.0, 0.2);
  std::vector<std::vector<double>> x(2, std::vector<double>(kLength));
  for (size_t i = 0; i < kLength; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(kRate);
    const double tone = 0.3 * std::sin(2.0 * M_PI * 55.0 * t);
    for (auto& channel : x) channel[i] = d(rng) + tone;
  }
  return x;
}

using Case = std::tuple<Member, Shape, bool>;  // bool: 64-bit processing

class BadSampleRestartTest : public ::testing::TestWithParam<Case> {
 protected:
  // A fresh effect with the member and shape of the case, run over the
  // input in host blocks; the output as doubles, the latency in `latency`.
  std::vector<std::vector<double>> render(const std::vector<std::vector<double>>& in) {
    const auto& [member, shape, is64] = GetParam();
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;  // the designs land before each block
    auto host = loadEdition(*member.edition, 0, options);
    if (!host) return {};
    for (int set = 0; set < kNumBandSets; ++set)
      for (int band = 0; band < kNumBands; ++band)
        host->setParameter(bandIndex(BandField::kType, set, band),
                           paramLongToCont(band == 0 ? shape.type : kFirstBypass, kBandTypeSteps));
    for (int set = 0; set < kNumBandSets; ++set) {
      host->setParameter(bandIndex(BandField::kFreq, set, 0),
                         static_cast<float>(std::log10(shape.hz / 20.0) / 3.0));
      host->setParameter(bandIndex(BandField::kQ, set, 0), 0.5f);
      host->setParameter(bandIndex(BandField::kGain, set, 0), 0.75f);
    }
    host->setParameter(kLinPhase, 0.0f);
    host->startProcessing(kRate, kBlock);
    host->setParameter(kQUIL, member.quil ? 1.0f : 0.0f);
    host->suspend();
    host->resume();
    latency = static_cast<size_t>(host->initialDelay());

    std::vector<std::vector<double>> out(2, std::vector<double>(kLength));
    std::vector<float> in32[2], out32[2];
    for (int c = 0; c < 2; ++c) {
      in32[c].assign(in[c].begin(), in[c].end());
      out32[c].resize(kLength);
    }
    auto in64 = in;
    for (size_t at = 0; at < kLength; at += kBlock) {
      const auto n = static_cast<int32_t>(std::min<size_t>(kBlock, kLength - at));
      if (is64) {
        double* inputs[2] = {in64[0].data() + at, in64[1].data() + at};
        double* outputs[2] = {out[0].data() + at, out[1].data() + at};
        EXPECT_TRUE(host->processDouble(inputs, outputs, n));
      } else {
        float* inputs[2] = {in32[0].data() + at, in32[1].data() + at};
        float* outputs[2] = {out32[0].data() + at, out32[1].data() + at};
        EXPECT_TRUE(host->process(inputs, outputs, n));
      }
    }
    if (!is64)
      for (int c = 0; c < 2; ++c) std::copy(out32[c].begin(), out32[c].end(), out[c].begin());
    return out;
  }

  ScopedConfigHome configHome;
  size_t latency = 0;
};

double peakFrom(const std::vector<double>& x, size_t from) {
  double peak = 0.0;
  for (size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

}  // namespace

TEST_P(BadSampleRestartTest, ChannelsGoOnAsFromAFreshStart) {
  auto clean = bassHeavyInput();
  clean[0][kBad[0]] = clean[1][kBad[1]] = 0.0;
  auto bad = clean;
  bad[0][kBad[0]] = std::numeric_limits<double>::quiet_NaN();
  bad[1][kBad[1]] = std::numeric_limits<double>::infinity();
  const auto reference = render(clean);
  const auto out = render(bad);
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(reference.size(), 2u);

  // The first output sample from the block after the bad one.
  const size_t next = (kBadBlock + 1) * kBlock + latency;
  for (int c = 0; c < 2; ++c) {
    for (size_t i = next; i < kLength; ++i)
      ASSERT_TRUE(std::isfinite(out[c][i])) << "channel " << c << " at " << i;
    const double excessDb = 20.0 * std::log10(peakFrom(out[c], next) / peakFrom(reference[c], next));
    EXPECT_LE(excessDb, kRestartDb) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(
    IirMembers, BadSampleRestartTest,
    ::testing::Combine(::testing::ValuesIn(kMembers), ::testing::ValuesIn(kShapes), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
             (std::get<2>(info.param) ? "_Double" : "_Float");
    });
