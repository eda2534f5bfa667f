// VeloraCove.so as a host sees it: loaded by our host, driven through the
// effect record.  Every path delays by exactly 31 samples.
#include <gtest/gtest.h>

#include "engine/parameter_index.h"
#include "host/plugin_host.h"
#include "tests/cove/cove_host_fixture.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"

namespace {

// Every test here measures against this one fixed delay, and the report tests expect initialDelay
// to give the same 31 for any rate, QUIL, Power and block size.
constexpr size_t kLatency = 31;

// A filtering path and the settings that choose it.
struct Path {
  // Only labels failure messages; rate is the Hz passed to startProcessing, and quil and power are
  // 0 or 1, turned into parameter values by paramLongToCont with 2 steps.
  const char* name;
  float rate;
  int quil;
  int power;
};
// Later tests pick entries by index (0 plain, 1 QUIL at 44.1 kHz, 2 QUIL at 48 kHz, 3 QUIL at 96
// kHz, 4 Power off), so reordering this table changes what they test.
const Path kPaths[] = {
    {"plain", 44100, 0, 1},        {"double rate", 44100, 1, 1}, {"double rate", 48000, 1, 1},
    {"plain with QUIL", 96000, 1, 1}, {"bypass", 44100, 1, 0},
};

class CoveHostTest : public CoveHostFixture {
 protected:
  // QUIL and Power are set before startProcessing so the rate and block size arrive with the path
  // already chosen; the suspend and resume after it make each run start as from a flush.
  void choose(const Path& p, int32_t block = 512) {
    host->setParameter(kQUIL, paramLongToCont(p.quil, 2));
    host->setParameter(kPower, paramLongToCont(p.power, 2));
    host->startProcessing(p.rate, block);
    host->suspend();
    host->resume();
  }
  // Writes only band set 0; type goes through paramLongToCont with kBandTypeSteps and frequency
  // through frequencyValue, while Q and gain are passed as raw 0..1 parameter values.
  void setBand(int band, int64_t type, double hz, float q, float gain) {
    host->setParameter(bandIndex(BandField::kType, 0, band),
                       paramLongToCont(static_cast<int32_t>(type), kBandTypeSteps));
    host->setParameter(bandIndex(BandField::kFreq, 0, band), frequencyValue(hz));
    host->setParameter(bandIndex(BandField::kQ, 0, band), q);
    host->setParameter(bandIndex(BandField::kGain, 0, band), gain);
  }
  template <typename Sample>
  Stereo<Sample> run(const Stereo<Sample>& in, size_t block) {
    return runEffect(host->effect(), in, block);
  }
  // The input as the output must carry it: 31 samples late.
  template <typename Sample>
  void expectDelayed(const Stereo<Sample>& in, const Stereo<Sample>& out, const std::string& what) {
    // Output sample i must equal input sample i - 31, or zero for i below 31; for example out[40]
    // must be in[9]. ASSERT_EQ needs bit-exact equality and stops at the first mismatch.
    for (size_t i = 0; i < in.size(); ++i) {
      const Sample l = i < kLatency ? Sample(0) : in.left[i - kLatency];
      const Sample r = i < kLatency ? Sample(0) : in.right[i - kLatency];
      ASSERT_EQ(out.left[i], l) << what << " at " << i;
      ASSERT_EQ(out.right[i], r) << what << " at " << i;
    }
  }
};

TEST_F(CoveHostTest, Identity) {
  EXPECT_EQ(fourCharText(host->uniqueId()), "Vxc1");
  EXPECT_EQ(host->getEffectName().value_or(""), "Vantor Velora Cove");
  EXPECT_EQ(host->getProductString().value_or(""), "Oversampled parametric equalizer");
  EXPECT_EQ(host->getParameterName(kLinPhase), "n/a");
  EXPECT_EQ(host->getParameterDisplay(kResolution), "n/a");
  EXPECT_EQ(host->initialDelay(), 31);
}

TEST_F(CoveHostTest, ReportsThirtyOneSamplesWhateverTheSettings) {
  for (float rate : {8000.0f, 22050.0f, 44100.0f, 48000.0f, 49999.0f, 50000.0f, 88200.0f, 96000.0f,
                     176400.0f, 192000.0f})
    for (int quil = 0; quil < 2; ++quil)
      for (int power = 0; power < 2; ++power)
        for (int32_t block : {1, 64, 512, 4096}) {
          // The delay is read after the rate change and again after the block change, so neither
          // step alone may shift the reported 31.
          host->setParameter(kQUIL, paramLongToCont(quil, 2));
          host->setParameter(kPower, paramLongToCont(power, 2));
          host->setSampleRate(rate);
          EXPECT_EQ(host->initialDelay(), 31) << rate;
          host->setBlockSize(block);
          EXPECT_EQ(host->initialDelay(), 31) << rate << " " << block;
        }
}

TEST_F(CoveHostTest, ImpulseLeavesThirtyOneSamplesLateOnEveryPathAndBlockSplit) {
  for (const Path& p : kPaths) {
    // These lengths fall below, at and above the 31-sample latency and mostly do not divide 200.
    // choose runs again before the double pass so both precisions start from the same flushed
    // state.
    for (size_t block : {1, 7, 31, 32, 100, 512}) {
      choose(p);
      expectDelayed(impulse<float>(200, 1.0f, -0.5f, 5), run(impulse<float>(200, 1.0f, -0.5f, 5), block),
                    std::string(p.name) + " float");
      choose(p);
      expectDelayed(impulse<double>(200, 1.0, -0.5, 5), run(impulse<double>(200, 1.0, -0.5, 5), block),
                    std::string(p.name) + " double");
    }
  }
}

TEST_F(CoveHostTest, BlockSplitsGiveTheSameOutput) {
  for (const Path& p : kPaths) {
    choose(p);
    setBand(0, kPeaking, 700.0, 0.8f, 0.2f);
    setBand(3, kLowCut24, 90.0, 0.5f, 0.5f);
    setBand(5, kHiCut12, 9000.0, 0.9f, 0.5f);
    host->setParameter(kOutput, 0.7f);
    // The suspend callback resets state between the one-call run and each split run, so any
    // difference comes from the block split alone.
    expectBlockSplitsMatchOneCall(host->effect(), noise<float>(3000), {1, 7, 513},
                                  [&] { host->suspend(); }, p.name);
  }
}

// With every band off and the gain settled each path passes its input on
// exactly, 31 samples late (samples that floats hold, which the plain
// member's rounding keeps): any switch that played something else back
// shows at once.
TEST_F(CoveHostTest, SwitchingPathOrPowerNeverPlaysOldAudio) {
  // Plain, double rate, Power off, and the plain member above 50 kHz with
  // QUIL on (reached by a rate change without a suspend), each switch both
  // ways; block lengths that do not divide the ring lengths.
  const Path kPlain = kPaths[0], kTwice = kPaths[1], kOff = kPaths[4], kHigh = kPaths[3];
  // There are 16 steps, and each feeds 37 then 63 samples, 100 in all, which matches the noise
  // length of 16 * 100. Rates change through setSampleRate without a suspend.
  const Path sequence[] = {kPlain, kTwice, kPlain, kOff,   kTwice, kOff,  kPlain, kTwice,
                           kHigh,  kTwice, kHigh,  kPlain, kOff,   kHigh, kOff,   kTwice};
  choose(kPlain, 256);
  const auto single = noise<float>(std::size(sequence) * 100, 5);
  // The float noise is widened to double, so every input value is float-exact and passes even the
  // plain member's rounding unchanged.
  Stereo<double> in(single.size());
  std::copy(single.left.begin(), single.left.end(), in.left.begin());
  std::copy(single.right.begin(), single.right.end(), in.right.begin());
  Stereo<double> out(in.size());
  size_t start = 0;
  for (const Path& p : sequence) {
    host->setParameter(kQUIL, paramLongToCont(p.quil, 2));
    host->setParameter(kPower, paramLongToCont(p.power, 2));
    host->setSampleRate(p.rate);
    for (size_t n : {37, 63}) {
      double* inputs[2] = {in.left.data() + start, in.right.data() + start};
      double* outputs[2] = {out.left.data() + start, out.right.data() + start};
      // Writes straight into `out` at offset `start`; nothing is flushed between steps, so
      // leftover audio from an earlier path would show.
      host->processDouble(inputs, outputs, static_cast<int32_t>(n));
      start += n;
    }
  }
  expectDelayed(in, out, "switching");
}

TEST_F(CoveHostTest, DoubleOutputIsRoundedToFloatOnlyByThePlainMember) {
  const auto in = noise<double>(2000, 9);
  auto floatExact = [](const std::vector<double>& x) {
    size_t exact = 0;
    // A sample counts when a round trip through float leaves it unchanged; an all-exact channel
    // means the output was rounded.
    for (double v : x) exact += static_cast<double>(static_cast<float>(v)) == v;
    return exact;
  };
  struct Case {
    Path path;
    bool rounded;
  };
  // 49999 and 50000 sit on either side of the point where QUIL on stops giving the double-rate
  // member.
  const Case cases[] = {{{"plain", 44100, 0, 1}, true},          {{"double rate", 44100, 1, 1}, false},
                        {{"double rate", 49999, 1, 1}, false},   {{"plain", 50000, 1, 1}, true}};
  for (const Case& c : cases) {
    choose(c.path);
    setBand(2, kPeaking, 1000.0, 0.5f, 0.8f);
    const auto out = run(in, 300);
    EXPECT_EQ(floatExact(out.left) == out.left.size(), c.rounded) << c.path.name << " " << c.path.rate;
    EXPECT_EQ(floatExact(out.right) == out.right.size(), c.rounded) << c.path.name << " " << c.path.rate;
  }
  choose(kPaths[4]);  // Power off: the input itself
  expectDelayed(in, run(in, 300), "bypass");
}

TEST_F(CoveHostTest, ABlockSizeClearsEveryStateAndSettlesTheGain) {
  for (const Path& p : {kPaths[0], kPaths[1]}) {
    choose(p);
    setBand(1, kPeaking, 300.0, 0.2f, 1.0f);
    run(noise<double>(700), 700);
    // Output 1.0 is +12 dB, so the impulse must come out at sample 31 as 10^(12/20), about 3.981.
    // setBlockSize comes between, so the gain must already be settled with no ramp.
    host->setParameter(kOutput, 1.0f);  // +12 dB
    host->setBlockSize(333);
    // The expectation treats this type as letting the impulse through with only the gain applied.
    setBand(1, kPeaking + 7, 300.0, 0.2f, 1.0f);
    const auto out = run(impulse<double>(100), 100);
    for (size_t i = 0; i < out.size(); ++i) {
      const double expected = i == kLatency ? std::pow(10.0, 12.0 / 20.0) : 0.0;
      ASSERT_NEAR(out.left[i], expected, 1e-6) << p.name << " " << i;
    }
  }
}

TEST_F(CoveHostTest, EqualizesOnBothPaths) {
  struct Case {
    int64_t type;
    float gain;
    double db;
  };
  // Peaking gain 1.0 and 0.0 give +24 and -24 dB at the centre. At the corner a 12 dB/oct cut is
  // at half power, -3.0103 dB, and a 24 dB/oct cut is at twice that.
  const Case cases[] = {{kPeaking, 1.0f, 24.0}, {kPeaking, 0.0f, -24.0}, {kLowCut12, 0.5f, -3.0103},
                        {kLowCut24, 0.5f, -6.0206}, {kHiCut24, 0.5f, -6.0206}};
  for (const Path& p : {kPaths[0], kPaths[1], kPaths[2]}) {
    for (const Case& c : cases) {
      choose(p);
      setBand(4, c.type, 1000.0, 0.5f, c.gain);
      host->suspend();
      // The tone sits exactly on the frequency the parameter holds, 20 * 10^(3v) Hz, rather than
      // on 1000 Hz itself.
      const double f = 20.0 * std::pow(10.0, 3.0 * static_cast<double>(frequencyValue(1000.0)));
      const auto in = sine<double>(12000, f, p.rate, 0.01);
      const auto out = run(in, 512);
      // The level ratio of output to input in dB; for a steady sine the 31-sample delay does not
      // change it.
      const double db = 20.0 * std::log10(rms(out.left, 6000) / rms(in.left, 6000));
      // The double-rate path has no decimation filter: what the
      // interpolation leaves of the image folds back onto the tone.
      EXPECT_NEAR(db, c.db, 0.05) << p.name << " " << p.rate << " " << c.type;
    }
  }
}

}  // namespace
