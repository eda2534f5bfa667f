/*
 * Each test drives the fixture's plugin through dispatcher text calls and normalised `set` values,
 * then reads the result back as text, as stored program values, or through the plugin's own
 * accessors. Tests share one loaded instance per case, and the order of sets matters: a band's Q
 * text follows the band type set before it, and Link or Right view decides which band set a write
 * reaches. Band indices come from `bandIndex(field, set, band)`, with the second set's names
 * carrying an R.
 */
#include <cmath>
#include <limits>

#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"

using ParametersTest = EffectTest;

// Indices past the real parameters answer "dummy", the same as the reserved dummy slots do,
// including -1 and 200.
TEST_F(ParametersTest, Names) {
  const struct {
    int index;
    const char* name;
  } cases[] = {{kPower, "Power"},
               {kLRMS, "LR<>MS"},
               {kOutput, "Output"},
               {bandIndex(BandField::kType, 0, 0), "FLT1 Type"},
               {bandIndex(BandField::kType, 1, 7), "FLT8 TypeR"},
               {bandIndex(BandField::kFreq, 0, 0), "FLT1 Freq"},
               {bandIndex(BandField::kFreq, 1, 0), "FLT1 Freq R"},
               {bandIndex(BandField::kQ, 0, 7), "FLT8 Q"},
               {bandIndex(BandField::kQ, 1, 0), "FLT1 Q R"},
               {bandIndex(BandField::kGain, 0, 0), "FLT1 Gain"},
               {bandIndex(BandField::kGain, 1, 7), "FLT8 Gain R"},
               {kPlotRange, "PlotRange"},
               {kSolo, "Solo"},
               {kListen, "Listen"},
               {kFirstDummy, "dummy"},
               {kParameterCount - 1, "dummy"},
               {200, "dummy"},
               {-1, "dummy"}};
  for (const auto& c : cases) EXPECT_EQ(text(effGetParamName, c.index), c.name) << c.index;
}

TEST_F(ParametersTest, LabelsAndAutomation) {
  EXPECT_EQ(text(effGetParamLabel, kOutput), "dB");
  EXPECT_EQ(text(effGetParamLabel, kPlotRange), "dB");
  EXPECT_EQ(text(effGetParamLabel, bandIndex(BandField::kGain, 1, 0)), "dB");
  EXPECT_EQ(text(effGetParamLabel, bandIndex(BandField::kFreq, 0, 0)), "Hz");
  EXPECT_EQ(text(effGetParamLabel, bandIndex(BandField::kFreq, 1, 7)), "Hz");
  EXPECT_EQ(text(effGetParamLabel, bandIndex(BandField::kQ, 0, 0)), "");
  // Only Power and the indices from Output up to, but not including, PlotRange answer 1; every
  // other index from -1 to 94 answers 0.
  for (int i = -1; i < 95; ++i)
    EXPECT_EQ(dispatch(effCanBeAutomated, i), (i == kPower || (i >= kOutput && i < kPlotRange)) ? 1 : 0)
        << i;
}

// Each choice parameter steps by one choice: for 14 band types the step is 1/14 and maxInteger is
// 13.
TEST_F(ParametersTest, Properties) {
  VstParameterProperties p{};
  // Switches and choices step by one choice, as floats.
  const struct {
    int index;
    int choices;
  } choices[] = {{kPower, 2},   {kLinPhase, 2}, {kResolution, 3}, {kChannel, 3},
                 {bandIndex(BandField::kType, 0, 7), 14}, {kSPAN, 16}};
  for (const auto& c : choices) {
    ASSERT_EQ(dispatch(effGetParameterProperties, c.index, 0, &p), 1);
    EXPECT_EQ(p.flags, kVstParameterUsesFloatStep) << c.index;
    EXPECT_FLOAT_EQ(p.stepFloat, 1.0f / static_cast<float>(c.choices)) << c.index;
    EXPECT_FLOAT_EQ(p.largeStepFloat, p.stepFloat) << c.index;
    EXPECT_EQ(p.maxInteger, c.choices - 1) << c.index;
  }
  // Output spans 24 dB (0 to 1 maps -12 to +12 dB, as OutputGain checks), so a step of 1/24 is 1
  // dB and a small step of 1/240 is 0.1 dB.
  ASSERT_EQ(dispatch(effGetParameterProperties, kOutput, 0, &p), 1);
  EXPECT_EQ(p.flags, kVstParameterUsesFloatStep);
  EXPECT_FLOAT_EQ(p.stepFloat, 1.0f / 24);
  EXPECT_FLOAT_EQ(p.smallStepFloat, 1.0f / 240);
  // Continuous and remaining parameters, the last dummy included, step by a hundredth and finely
  // by a ten-thousandth.
  for (int index : {int{kFltFreq}, int{kSPANType}, int{kSolo}, int{kListen}, kParameterCount - 1}) {
    ASSERT_EQ(dispatch(effGetParameterProperties, index, 0, &p), 1);
    EXPECT_EQ(p.flags, kVstParameterUsesFloatStep) << index;
    EXPECT_FLOAT_EQ(p.stepFloat, 0.01f);
    EXPECT_FLOAT_EQ(p.smallStepFloat, 0.0001f);
  }
}

// Output 0.25 is a quarter of the way across the 24 dB span from -12, which gives "-6.00".
TEST_F(ParametersTest, DisplaysOfCurrentValues) {
  set(kOutput, 0.25f);
  EXPECT_EQ(display(kOutput), "-6.00");
  set(kPlotRange, 1.0f);
  EXPECT_EQ(display(kPlotRange), "3.00");
  set(kSPANDrive, 0.5f);
  EXPECT_EQ(display(kSPANDrive), "+6.0dB");
  set(kChannel, paramLongToCont(1, 3));
  EXPECT_EQ(display(kChannel), "RIGHT");
  set(kSPANHold, paramLongToCont(9, 16));
  EXPECT_EQ(display(kSPANHold), "undef");
  set(kSPANType, paramLongToCont(3, 16));
  EXPECT_EQ(display(kSPANType), "n/a");
  EXPECT_EQ(display(kSolo), "---");

  set(kFltType, paramLongToCont(kPeaking, 14));
  set(kFltQ, 0.5f);
  EXPECT_EQ(display(kFltType), "PEAKING");
  EXPECT_EQ(display(kFltQ), "1.0");
  set(kFltType, paramLongToCont(kLowShelf, 14));
  EXPECT_EQ(display(kFltQ), "0.7");
  set(kFltType, paramLongToCont(kPeaking + 7, 14));
  EXPECT_EQ(display(kFltType), "BYPASS");
  EXPECT_EQ(display(kFltQ), "1.0");  // a switched-off peak keeps its Q scale

  set(kFltFreq, 0.5f);
  // Frequency maps as 20·10^(3x), so x = 0.5 gives 20·10^1.5 ≈ 632.5, shown as "632".
  EXPECT_EQ(display(kFltFreq), "632");
  set(kFltGain, 0.75f);
  EXPECT_EQ(display(kFltGain), "12");
}

// A probe formats the value carried in the buffer rather than the stored one. Gain keeps one
// decimal here ("12.0") where the current-value text shows "12". Frequency probes above 1 clamp to
// 1 and give 20000, and -1 gives the lowest frequency, 20.
TEST_F(ParametersTest, DisplaysOfProbedValues) {
  set(kFltType, paramLongToCont(kPeaking, 14));
  EXPECT_EQ(probeDisplay(kFltGain, 0.75f), "12.0");
  EXPECT_EQ(probeDisplay(kFltFreq, 1.5f), probeDisplay(kFltFreq, 1.0f));
  EXPECT_EQ(probeDisplay(kFltFreq, 1.0f), "20000");
  EXPECT_EQ(probeDisplay(kFltFreq, -1.0f), "20");
  EXPECT_EQ(probeDisplay(kFltQ, 1.0f), "20.0");
  EXPECT_EQ(probeDisplay(kPower, 0.2f), "OFF");
  EXPECT_EQ(probeDisplay(kFltType, 0.0f), "LOWCUT 12dB/oct");
  EXPECT_EQ(probeDisplay(kSPANDrive, 0.0f), "-12.0dB");
  EXPECT_EQ(probeDisplay(kPlotRange, std::numeric_limits<float>::quiet_NaN()), "24.00");
  // Solo, SPANFilter and Listen show their own value whatever the probe.
  EXPECT_EQ(probeDisplay(kListen, 0.9f), "OFF");
  EXPECT_EQ(probeDisplay(kSPANFilter, 0.0f), "SELECT");
}

// The target gain is linear: 0.5 is 0 dB (1.0), and the ends are ±12 dB, i.e. 10^(±12/20), about
// 3.98 and 0.251.
TEST_F(ParametersTest, OutputGain) {
  set(kOutput, 0.5f);
  EXPECT_EQ(plugin->getTargetGain(), 1.0);
  set(kOutput, 1.0f);
  EXPECT_NEAR(plugin->getTargetGain(), std::pow(10.0, 12.0 / 20.0), 1e-12);
  set(kOutput, 0.0f);
  EXPECT_NEAR(plugin->getTargetGain(), std::pow(10.0, -12.0 / 20.0), 1e-12);
}

// Under Link, a first-set write lands in both sets' stored values and in both sets' frequencies.
TEST_F(ParametersTest, LinkMirrorsTheFirstSetIntoTheSecond) {
  ASSERT_EQ(plugin->getChannel(), kChannelLink);
  const PresetRecord& program = plugin->presets()[plugin->getPresetNo()];
  const int first = bandIndex(BandField::kFreq, 0, 0);
  const int second = bandIndex(BandField::kFreq, 1, 0);
  set(first, 0.5f);
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(0, 0), 20.0 * std::pow(10.0, 1.5));
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(1, 0), plugin->bandFrequency(0, 0));
  EXPECT_FLOAT_EQ(program.values[first], 0.5f);
  EXPECT_FLOAT_EQ(program.values[second], 0.5f);
  EXPECT_FLOAT_EQ(get(second), 0.5f);

  // A second-set value alone, while linked: stored (it sounds once the view
  // leaves LINK), but the sound follows the first set.
  set(bandIndex(BandField::kType, 0, 0), paramLongToCont(kPeaking, kBandTypeSteps));
  set(bandIndex(BandField::kGain, 0, 0), 0.8f);
  set(second, 0.25f);
  EXPECT_FLOAT_EQ(program.values[second], 0.25f);
  EXPECT_FLOAT_EQ(get(second), 0.25f);
  // The second set's own value is stored and reported as 20·10^(3·0.25) ≈ 112 Hz, yet the designs
  // compared below take the first set's values.
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(1, 0), 20.0 * std::pow(10.0, 3.0 * static_cast<double>(0.25f)));
  // The coefficients are read after `waitForDesigns` returns, so both sections reflect the peak
  // and gain set above.
  plugin->waitForDesigns();
  const BiquadCoefficients left = coefficients().section(0, 0);
  const BiquadCoefficients right = coefficients().section(1, 0);
  EXPECT_NE(left.b0, 1.0);  // a peak
  EXPECT_EQ(right.b0, left.b0);
  EXPECT_EQ(right.a1, left.a1);
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(0, 0), 20.0 * std::pow(10.0, 1.5));
}

// Channel step 1 is the Right view; there a write to one set leaves the other set's frequency as
// it was.
TEST_F(ParametersTest, RightViewWritesEachSetOnItsOwn) {
  set(kChannel, paramLongToCont(1, 3));
  ASSERT_EQ(plugin->getChannel(), kChannelRight);
  const double secondBefore = plugin->bandFrequency(1, 0);
  set(bandIndex(BandField::kFreq, 0, 0), 0.1f);
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(1, 0), secondBefore);
  set(bandIndex(BandField::kFreq, 1, 0), 0.2f);
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(1, 0), 20.0 * std::pow(10.0, 3.0 * static_cast<double>(0.2f)));
  EXPECT_DOUBLE_EQ(plugin->bandFrequency(0, 0), 20.0 * std::pow(10.0, 3.0 * static_cast<double>(0.1f)));
}

// Solo as step 5 of 256 becomes mask 5. SPANColor is checked in every program, while Solo is
// checked to stay 0 in every program other than the current one.
TEST_F(ParametersTest, GlobalSettingsGoIntoEveryProgramButSoloDoesNot) {
  set(kSPANColor, paramLongToCont(3, 16));
  set(kSolo, paramLongToCont(5, 256));
  for (int p = 0; p < kNumPrograms; ++p) {
    EXPECT_FLOAT_EQ(plugin->presets()[p].values[kSPANColor], paramLongToCont(3, 16));
    if (p != plugin->getPresetNo()) {
      EXPECT_EQ(plugin->presets()[p].values[kSolo], 0.0f);
    }
  }
  EXPECT_EQ(plugin->getSoloMask(), 5);
}

// With M/S off, Link (step 2) halves the weights; with M/S on, each nonzero weight is 2 and Link
// weighs the first channel alone. The locate channel is always the channel step plus one.
TEST_F(ParametersTest, AnalyzerWeightsFollowChannelAndMidSide) {
  const struct {
    int channelStep;
    int midSide;
    double a, b;
  } cases[] = {{0, 0, 1, 0}, {1, 0, 0, 1}, {2, 0, 0.5, 0.5},
               {0, 1, 2, 0}, {1, 1, 0, 2}, {2, 1, 2, 0}};
  for (const auto& c : cases) {
    set(kLRMS, paramLongToCont(c.midSide, 2));
    set(kChannel, paramLongToCont(c.channelStep, 3));
    double a = -1, b = -1;
    plugin->getAnalyzerWeights(&a, &b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(plugin->getLocateChannel(), c.channelStep + 1);
  }
  // Switching M/S alone updates the weights too.
  set(kChannel, paramLongToCont(2, 3));
  set(kLRMS, paramLongToCont(0, 2));
  double a = -1, b = -1;
  plugin->getAnalyzerWeights(&a, &b);
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, 0.5);
}

// NaN leaves the stored 0.5 unchanged, 7 clamps to 1 and -inf to 0. A type of 3.0 lands on the
// last of 14 steps (13), and out-of-range indices ignore sets and read back -1.
TEST_F(ParametersTest, ValuesOutsideTheRangeHaveADefinedMeaning) {
  set(kOutput, 0.5f);
  set(kOutput, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(get(kOutput), 0.5f);
  set(kOutput, 7.0f);
  EXPECT_EQ(get(kOutput), 1.0f);
  set(kOutput, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(get(kOutput), 0.0f);
  set(kFltType, 3.0f);
  EXPECT_EQ(plugin->bandTypeStep(0, 0), 13);
  set(-5, 0.5f);
  set(1000, 0.5f);
  EXPECT_EQ(get(1000), -1.0f);
}
