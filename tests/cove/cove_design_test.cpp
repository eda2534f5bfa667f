// VeloraCove's band design and curves against the defining points of the
// textbook sections and their response evaluated here in long double.
#include <gtest/gtest.h>

#include "editions/cove/cove_designer.h"
#include "tests/cove/cove_fixture.h"

namespace {

class CoveDesignTest : public CoveTest {
 protected:
  void SetUp() override {
    CoveTest::SetUp();
    set(kChannel, paramLongToCont(0, 3));  // LEFT: the sets are set apart
  }
  // The whole band (both stages) of a set in dB at its own frequency.
  double bandDbAtItsFrequency(int bandSet, int band) {
    // The stages' power gains multiply, so a second stage that copies the first doubles the band's
    // dB. For example, -3.0103 for a 12 dB cut becomes -6.0206 for a 24 dB cut.
    const double f = plugin->bandFrequency(bandSet, band);
    const double fs = 44100.0;
    return decibels(powerGain(stage(0, bandSet, band), f, fs) * powerGain(stage(1, bandSet, band), f, fs));
  }
};

TEST_F(CoveDesignTest, EveryShapeAtItsFrequency) {
  struct Case {
    int64_t type;
    float gain;
    double db;  // the band as a whole at its frequency, Q value 0.5
    bool secondStageCopies;
  };
  // Peaking gain maps (g-0.5)*48: 1.0 gives +24, 0.0 gives -24, 0.75 gives +12 and 0.5 gives 0 dB.
  // A shelf reads half its gain at its own frequency, so 1.0 gives 12 dB. Cuts ignore gain. A type
  // seven steps past kPeaking or kLowCut24 designs a flat band.
  const Case cases[] = {
      {kLowCut12, 0.9f, -3.0103, false},  {kLowCut24, 0.9f, -6.0206, true},
      {kHiCut12, 0.1f, -3.0103, false},   {kHiCut24, 0.1f, -6.0206, true},
      {kPeaking, 1.0f, 24.0, false},      {kPeaking, 0.0f, -24.0, false},
      {kPeaking, 0.75f, 12.0, false},     {kPeaking, 0.5f, 0.0, false},
      {kLowShelf, 1.0f, 12.0, false},     {kHighShelf, 0.0f, -12.0, false},
      {kPeaking + 7, 1.0f, 0.0, false},   {kLowCut24 + 7, 1.0f, 0.0, false},
  };
  for (const Case& c : cases) {
    setBand(0, 2, c.type, 1000.0, 0.5f, c.gain);
    EXPECT_NEAR(bandDbAtItsFrequency(0, 2), c.db, 1e-4) << c.type << " " << c.gain;
    const BiquadCoefficients second = stage(1, 0, 2);
    // Only the 24 dB cuts copy their first stage into the second. Every other shape leaves the
    // second stage as the identity section.
    EXPECT_TRUE(c.secondStageCopies ? second == stage(0, 0, 2) : second == kIdentitySection)
        << c.type;
  }
  // Each set decides its own second stage.
  setBand(0, 4, kLowCut24, 300.0, 0.5f, 0.5f);
  // Band 4 is a 24 dB cut in set 0 but peaking in set 1, and each set's second stage follows its
  // own type.
  setBand(1, 4, kPeaking, 300.0, 0.5f, 0.8f);
  EXPECT_TRUE(stage(1, 0, 4) == stage(0, 0, 4));
  EXPECT_TRUE(stage(1, 1, 4) == kIdentitySection);
}

TEST_F(CoveDesignTest, GainIsTheWholeBandsOverFortyEightDecibels) {
  for (float v : {0.0f, 0.25f, 0.5f, 1.0f, 0.7f}) {
    // The host's parameter in double precision...
    set(bandIndex(BandField::kGain, 0, 1), v);
    // The host path widens v to double before (v-0.5)*48. The editor path below computes in float
    // and then widens. 0.7 is not exact in binary, so the two results can differ in low bits, and
    // EXPECT_EQ compares them exactly.
    EXPECT_EQ(plugin->bandGain(0, 1), (static_cast<double>(v) - 0.5) * 48.0);
    // ...the editor's edit in single.
    plugin->gainChanged(1, v);
    EXPECT_EQ(plugin->bandGain(0, 1), static_cast<double>((v - 0.5f) * 48.0f));
  }
}

TEST_F(CoveDesignTest, CurvesShowBothStages) {
  const int k = 300;  // a plot point near 2.2 kHz
  const double f = plotPointFrequency(k);
  setBand(0, 0, kLowCut12, f, 0.5f, 0.5f);
  setBand(0, 1, kLowCut24, f, 0.5f, 0.5f);
  setBand(0, 2, kPeaking, 150.0, 0.3f, 0.9f);
  setBand(0, 3, kHighShelf, 8000.0, 0.5f, 0.2f);
  const ResponseCurves& c = plugin->responseCurves();
  EXPECT_NEAR(c.band[0][0][k], -3.0103, 2e-3);
  EXPECT_NEAR(c.band[0][1][k], -6.0206, 4e-3);
  for (int p = 0; p < kPlotPoints; ++p) {
    // Band 1's curve is exactly twice band 0's at every point. The 24 dB cut at the same frequency
    // and Q therefore has the same stage as the 12 dB cut, and its two copies add in float.
    ASSERT_EQ(c.band[0][1][p], c.band[0][0][p] + c.band[0][0][p]) << p;
    const double fp = plotPointFrequency(p);
    for (int b = 0; b < 4; ++b) {
      const long double gain = powerGain(stage(0, 0, b), fp, 44100.0) * powerGain(stage(1, 0, b), fp, 44100.0);
      // The tolerance is 2e-3 dB plus a part relative to the depth of the response.
      ASSERT_NEAR(c.band[0][b][p], decibels(gain), 2e-3 + 1e-6 * std::fabs(decibels(gain))) << b << " " << p;
    }
    float sum = 0.0f;
    for (int b = 0; b < kNumBands; ++b) sum += c.band[0][b][p];
    // Exact equality means the overall curve is the float sum of the band curves taken in band
    // order 0..kNumBands-1.
    ASSERT_EQ(c.overall[0][p], sum) << p;
  }
}

TEST_F(CoveDesignTest, SoloFlattensBothStagesOfTheOthers) {
  setBand(0, 0, kPeaking, 500.0, 0.5f, 0.9f);
  setBand(0, 1, kLowCut24, 100.0, 0.5f, 0.5f);
  setBand(1, 6, kHiCut24, 9000.0, 0.5f, 0.5f);
  set(kSolo, paramLongToCont(1, 256));
  // Under this solo value, only set 0's band 0 keeps its design. Every other band in both sets,
  // including set 1's band 6, flattens in both stages.
  EXPECT_FALSE(stage(0, 0, 0) == kIdentitySection);
  for (int s = 0; s < 2; ++s)
    for (int set = 0; set < 2; ++set)
      for (int b = 1; b < kNumBands; ++b) EXPECT_TRUE(stage(s, set, b) == kIdentitySection) << b;
  // Solo flattens coefficients only; the stored type step stays kLowCut24.
  EXPECT_EQ(plugin->bandTypeStep(0, 1), kLowCut24);
}

TEST_F(CoveDesignTest, QuilDoublesTheRateBelowFiftyKilohertz) {
  struct Case {
    float hostRate;
    bool quil;
    double internalRate;
  };
  // Quil doubles the host rate only below 50000, so 44100 becomes 88200, 49999 becomes 99998, and
  // 50000 and 96000 stay. Without quil the rate is unchanged.
  const Case cases[] = {{44100, true, 88200},  {49999, true, 99998}, {50000, true, 50000},
                        {48000, false, 48000}, {96000, true, 96000}, {44100, false, 44100}};
  for (const Case& c : cases) {
    setRate(c.hostRate);
    setQuil(c.quil);
    setBand(0, 5, kPeaking, 15000.0, 0.6f, 0.8f);
    const BandInputs in = {kPeaking, plugin->bandFrequency(0, 5), plugin->bandQValue(0, 5),
                           plugin->bandGain(0, 5)};
    EXPECT_TRUE(stage(0, 0, 5) == coveStage(in.type, in.freqHz, in.q, in.gainDb, c.internalRate))
        << c.hostRate << " " << c.quil;
    // The twiddle group follows the internal rate, not the host rate.
    EXPECT_EQ(plugin->currentTwiddleGroup(), twiddleGroupFor(static_cast<float>(c.internalRate)))
        << c.hostRate << " " << c.quil;
  }
}

TEST_F(CoveDesignTest, FrequenciesStayBelowNyquist) {
  setRate(22050);
  setBand(0, 7, kPeaking, 20000.0, 0.5f, 1.0f);
  // At 22050 Hz the 20 kHz request is held at 0.49 of the rate, that is 10804.5 Hz.
  const BandInputs in = {kPeaking, 0.49 * 22050, plugin->bandQValue(0, 7), plugin->bandGain(0, 7)};
  EXPECT_TRUE(stage(0, 0, 7) == coveStage(in.type, in.freqHz, in.q, in.gainDb, 22050.0));
  // A design that cannot be computed leaves the band flat.
  EXPECT_TRUE(coveStage(kLowCut24, 1000.0, 0.5, 0.0, 0.0) == kIdentitySection);
  // A zero rate or a gain of 1e6 dB both give the identity section.
  EXPECT_TRUE(coveStage(kPeaking, 1000.0, 0.5, 1e6, 44100.0) == kIdentitySection);
}

TEST_F(CoveDesignTest, LinkCopiesBothStagesAndTheCurves) {
  setBand(0, 3, kHiCut24, 4000.0, 0.7f, 0.5f);
  setBand(1, 3, kPeaking, 200.0, 0.5f, 0.1f);
  // Set 0's band 3, a 24 dB cut, replaces set 1's peaking band. Both stages, the curve and the
  // type step must then match.
  plugin->setLink();  // from LEFT: the first set onto the second
  plugin->waitForDesigns();
  for (int s = 0; s < 2; ++s) EXPECT_TRUE(stage(s, 1, 3) == stage(s, 0, 3));
  const ResponseCurves& c = plugin->responseCurves();
  for (int p = 0; p < kPlotPoints; ++p) ASSERT_EQ(c.band[1][3][p], c.band[0][3][p]);
  EXPECT_EQ(plugin->bandTypeStep(1, 3), kHiCut24);
}

TEST_F(CoveDesignTest, LinPhaseAndResolutionAreStoredAndInert) {
  // Only LinPhase's name reads n/a, while Resolution keeps its name.
  EXPECT_EQ(text(effGetParamName, kLinPhase), "n/a");
  EXPECT_EQ(text(effGetParamName, kResolution), "Resolution");
  setBand(0, 0, kPeaking, 1000.0, 0.5f, 0.9f);
  const ResponseCurves& c = plugin->responseCurves();
  const float before = c.overall[0][200];
  const BiquadCoefficients designed = stage(0, 0, 0);
  for (float v : {0.0f, 1.0f, 0.6f}) {
    set(kLinPhase, v);
    set(kResolution, v);
    EXPECT_EQ(get(kLinPhase), v);
    EXPECT_EQ(get(kResolution), v);
    // Every stored value, whether read back or probed, displays as n/a.
    for (VstInt32 index : {kLinPhase, kResolution}) {
      EXPECT_EQ(display(index), "n/a");
      EXPECT_EQ(probeDisplay(index, v), "n/a");
    }
  }
  // Curve point 200 and band 0's design must stay as they were before any of these values were
  // set.
  EXPECT_EQ(c.overall[0][200], before);
  EXPECT_TRUE(stage(0, 0, 0) == designed);
  // Stored in the current program.
  const PresetRecord& program = plugin->presets()[plugin->getPresetNo()];
  // The last value set, 0.6, is what the current program holds.
  EXPECT_EQ(program.values[kLinPhase], 0.6f);
  EXPECT_EQ(program.values[kResolution], 0.6f);
}

}  // namespace
