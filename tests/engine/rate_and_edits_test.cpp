// Sample rate, block size, latency texts, band edits, Solo and link.
#include <cmath>

#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"

using RateAndEditsTest = EffectTest;

// Out-of-range rates are refused, and both come before any accepted rate, so 44100 is the value
// held from the start; 44100.9 is stored as 44100, so the fraction is dropped rather than rounded.
TEST_F(RateAndEditsTest, SampleRateIsValidated) {
  const struct {
    float rate;
    int64_t stored;
  } cases[] = {{4999.0f, 44100},    {200001.0f, 44100}, {5000.0f, 5000},
               {200000.0f, 200000}, {44100.9f, 44100},  {96000.0f, 96000}};
  for (const auto& c : cases) {
    dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
    EXPECT_EQ(plugin->getHostRate(), c.stored) << c.rate;
  }
}

TEST_F(RateAndEditsTest, RateSelectsTheTwiddleSetAndRedesigns) {
  set(kFltType, paramLongToCont(kPeaking, 14));
  set(kFltGain, 0.8f);
  // The coefficient is taken at 44100 Hz before the rate changes, so the redesign at 96000 Hz can
  // be seen to alter it.
  const double b0At44 = coefficients().b0[0];
  dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  // LinPhase is on in program 0: the bands run at half the rate.
  EXPECT_EQ(plugin->currentTwiddleGroup(), 1);
  set(kLinPhase, 0.0f);
  // With LinPhase off the bands run at the full 96000 Hz, so the group moves from 1 to 3.
  EXPECT_EQ(plugin->currentTwiddleGroup(), 3);
  EXPECT_NE(coefficients().b0[0], b0At44);
}

TEST_F(RateAndEditsTest, BlockLengthFollowsBlockSizeAndQuil) {
  dispatch(effSetBlockSize, 0, 512);
  // At 44100 Hz a host block of 512 gives an FIR block of 1024; it drops to 512 at 96000 Hz and
  // 256 at 192000 Hz, halving as the rate doubles.
  EXPECT_EQ(firBlockLength(), 1024);
  set(kQUIL, 1.0f);
  // QUIL at 1 doubles the window from 4096 to 8192, and the FIR block doubles with it.
  EXPECT_EQ(windowSize(), 8192);
  EXPECT_EQ(firBlockLength(), 2048);
  set(kQUIL, 0.0f);
  dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  dispatch(effSetBlockSize, 0, 512);
  EXPECT_EQ(firBlockLength(), 512);
  dispatch(effSetSampleRate, 0, 0, nullptr, 192000.0f);
  dispatch(effSetBlockSize, 0, 512);
  EXPECT_EQ(firBlockLength(), 256);
  set(kResolution, 1.0f);
  EXPECT_EQ(windowSize(), 16384);
}

TEST_F(RateAndEditsTest, LatencyTextAndInitialDelay) {
  char text[Plugin::kLatencyTextSize];
  plugin->getLatency(text);
  // The milliseconds are the samples at 44100 Hz: 24638 / 44.1 = 558.68.
  EXPECT_STREQ(text, "(compensated) 24638 samples (558.68 ms)");
  EXPECT_EQ(effect()->initialDelay, 24638);
  plugin->setLatencySettings(0);
  dispatch(effSetBlockSize, 0, 512);
  plugin->getLatency(text);
  EXPECT_STREQ(text, "(not compensated) 2559 samples (58.03 ms)");
  // Setting 0 reports the latency but leaves the host's initialDelay at 0.
  EXPECT_EQ(effect()->initialDelay, 0);
  plugin->setLatencySettings(1);
  set(kLinPhase, 0.0f);
  plugin->getLatency(text);
  EXPECT_STREQ(text, "(compensated) 63 samples (1.43 ms)");
  plugin->setLatencySettings(7);
  // An out-of-range setting of 7 reads back as 2.
  EXPECT_EQ(plugin->getLatencySettings(), 2);
}

TEST_F(RateAndEditsTest, SoloKeepsOnlyTheSoloedBands) {
  for (int b = 0; b < 8; ++b) {
    set(bandIndex(BandField::kType, 0, b), paramLongToCont(kPeaking, 14));
    set(bandIndex(BandField::kGain, 0, b), 0.9f);
  }
  set(kSolo, paramLongToCont(1, 256));
  // Set 0 is held at indices 0 to 7 and set 1 at 8 to 15. Solo step 1 keeps band 0 of both sets,
  // and every other band becomes a pass-through (b0 1, b1 and a2 0).
  const CoefficientTables& c = coefficients();
  EXPECT_NE(c.b1[0], 0.0);
  EXPECT_NE(c.b1[8], 0.0);
  for (int b = 1; b < 8; ++b) {
    EXPECT_EQ(c.b0[b], 1.0);
    EXPECT_EQ(c.b1[b], 0.0);
    EXPECT_EQ(c.a2[8 + b], 0.0);
    // Solo changes only the designs; each band's stored type stays PEAKING.
    EXPECT_EQ(plugin->bandTypeStep(0, b), kPeaking);
  }
  set(kSolo, 0.0f);
  // c is a reference, so it shows the redesign once Solo is off.
  EXPECT_NE(c.b1[5], 0.0);
}

TEST_F(RateAndEditsTest, LinkedGainEditWritesBothSetsAndAutomatesTwice) {
  host.clear();
  plugin->gainChanged(2, 0.75f);
  // 0.75 is 6 dB: (0.75 − 0.5) × 24.
  EXPECT_EQ(plugin->bandGain(0, 2), 6.0);
  EXPECT_EQ(plugin->bandGain(1, 2), 6.0);
  const PresetRecord& program = plugin->presets()[plugin->getPresetNo()];
  const int first = bandIndex(BandField::kGain, 0, 2);
  const int second = bandIndex(BandField::kGain, 1, 2);
  EXPECT_EQ(program.values[first], 0.75f);
  EXPECT_EQ(program.values[second], 0.75f);
  auto automations = host.automations();
  // Two automations are sent, the first set before the second.
  ASSERT_EQ(automations.size(), 2u);
  EXPECT_EQ(automations[0].index, first);
  EXPECT_EQ(automations[1].index, second);
  EXPECT_EQ(automations[0].opt, 0.75f);
}

TEST_F(RateAndEditsTest, MonoEditsWriteTheFirstSetOnly) {
  set(kChannel, paramLongToCont(1, 3));  // RIGHT
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono);
  host.clear();
  const double secondBefore = plugin->bandFrequency(1, 4);
  plugin->freqChanged(4, 0.5f);
  // 0.5 gives 20 × 10^1.5 ≈ 632.46 Hz, passed through float. With one channel only the first set
  // changes, even under RIGHT.
  EXPECT_EQ(plugin->bandFrequency(0, 4), static_cast<double>(static_cast<float>(20.0 * std::pow(10.0, 1.5))));
  EXPECT_EQ(plugin->bandFrequency(1, 4), secondBefore);
  auto automations = host.automations();
  ASSERT_EQ(automations.size(), 1u);
  EXPECT_EQ(automations[0].index, bandIndex(BandField::kFreq, 0, 4));
}

TEST_F(RateAndEditsTest, LinkCopiesTheShownSet) {
  set(kChannel, paramLongToCont(0, 3));  // LEFT
  set(kFltType, paramLongToCont(kLowShelf, 14));
  set(kFltGain, 0.2f);
  // The shown set (set 0 under LEFT, set 1 under RIGHT) is copied into the other; coefficients are
  // read only after waitForDesigns returns.
  plugin->setLink();
  plugin->waitForDesigns();
  EXPECT_EQ(plugin->bandTypeStep(1, 0), kLowShelf);
  EXPECT_EQ(coefficients().b0[8], coefficients().b0[0]);
  EXPECT_EQ(plugin->presets()[plugin->getPresetNo()].values[bandIndex(BandField::kType, 1, 0)], get(kFltType));

  set(kChannel, paramLongToCont(1, 3));  // RIGHT
  set(bandIndex(BandField::kType, 1, 1), paramLongToCont(kHiCut24, 14));
  plugin->setLink();
  plugin->waitForDesigns();
  EXPECT_EQ(plugin->bandTypeStep(0, 1), kHiCut24);
  EXPECT_EQ(coefficients().a1[1], coefficients().a1[9]);
}
