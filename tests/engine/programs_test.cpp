#include <cmath>

#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"
#include "presets/factory_presets.h"
#include "presets/preset_system_editor.h"

using ProgramsTest = EffectTest;

TEST_F(ProgramsTest, FactoryNamesAndIndexedNames) {
  EXPECT_EQ(text(effGetProgramNameIndexed, 0), "Flat");
  char name[64] = "untouched";
  EXPECT_EQ(dispatch(effGetProgramNameIndexed, 20, 0, name), 1);
  EXPECT_STREQ(name, "Spectrum Analyzer");
  EXPECT_EQ(dispatch(effGetProgramNameIndexed, 21, 0, name), 0);
  EXPECT_STREQ(name, "");  // no such program: an empty name
  EXPECT_EQ(dispatch(effGetProgramNameIndexed, -1, 0, name), 0);
  EXPECT_EQ(text(effGetProgramName, 0), "Flat");
}

TEST(FactoryPresets, ValuesFollowTheTable) {
  PresetRecord store[kNumPrograms];
  fillFactoryPresets(store);
  // "Mid Boost": band 3 PEAKING at 0.666667 with Q 0.299052 and gain 0.541667, both sets.
  const PresetRecord& p = store[1];
  EXPECT_FLOAT_EQ(p.values[kLinPhase], 0.75f);
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kType, 0, 2)], 0.25f);   // (3 + 0.5) / 14
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kType, 1, 2)], 0.25f);
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kType, 0, 0)], 0.607143f);  // step 8 to six decimals
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kType, 0, 7)], 0.964286f);  // step 13
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kFreq, 0, 2)], 0.666667f);
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kFreq, 1, 2)], 0.666667f);
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kQ, 1, 2)], 0.299052f);
  EXPECT_FLOAT_EQ(p.values[bandIndex(BandField::kGain, 1, 2)], 0.541667f);
  EXPECT_FLOAT_EQ(p.values[kPlotRange], 0.663333f);
  EXPECT_FLOAT_EQ(p.values[kChannel], 0.833333f);
  // SPANType to Listen.
  const float tail[] = {0, 0.15625f, 0.03125f, 0.09375f, 0.03125f, 0.03125f,
                        0, 0,        0.666667f, 0,       0.09375f, 0};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(p.values[kSPANType + i], tail[i]) << kSPANType + i;
  for (int i = kFirstDummy; i < kParameterCount; ++i) EXPECT_EQ(p.values[i], 0.0f);
  EXPECT_FLOAT_EQ(store[20].values[kSPAN], 0.75f);
  EXPECT_FLOAT_EQ(store[15].values[kFltFreq], 0.0f);
}

TEST_F(ProgramsTest, AnalyzerSettingsFromThePreferencesStandInEveryProgram) {
  // No preferences stored: AutoZoom OFF, SPANType 0, BROWN, FAST, AVERAGE,
  // hold OFF, FLAT, WIDE, SELECT.
  const struct {
    int index;
    float value;
  } expected[] = {{kAutoZoom, 0.25f},  {kSPANType, 0.03125f},  {kSPANColor, 0.15625f},
                  {kSPANSpeed, 0.03125f}, {kSPANMode, 0.09375f},  {kSPANHold, 0.03125f},
                  {kSPANResp, 0.03125f},  {kSPANWidth, 0.03125f}, {kSPANFilter, 0.09375f}};
  for (const auto& e : expected) {
    EXPECT_FLOAT_EQ(get(e.index), e.value) << e.index;
    for (int p = 0; p < kNumPrograms; ++p)
      EXPECT_FLOAT_EQ(plugin->presets()[p].values[e.index], e.value) << e.index << " " << p;
  }
  EXPECT_EQ(plugin->getLatencySettings(), 2);
}

TEST_F(ProgramsTest, HostProgramSlotIsFixed) {
  plugin->setPresetNo(5);
  EXPECT_EQ(dispatch(effGetProgram), 0);
  dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(dispatch(effGetProgram), 0);
  EXPECT_EQ(plugin->getPresetNo(), 5);
  EXPECT_EQ(text(effGetProgramName, 0), "In Between");
}

TEST_F(ProgramsTest, NamesAreCutTo23Characters) {
  char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
  dispatch(effSetProgramName, 0, 0, longName);
  EXPECT_EQ(text(effGetProgramName, 0), "ABCDEFGHIJKLMNOPQRSTUVW");
  // A name that fills all 24 bytes (as read from a file) comes back as 23.
  std::memcpy(plugin->presets()[0].name, "123456789012345678901234", 24);
  EXPECT_EQ(text(effGetProgramName, 0), "12345678901234567890123");
  EXPECT_EQ(text(effGetProgramNameIndexed, 0), "12345678901234567890123");
}

TEST_F(ProgramsTest, RecallAppliesTheProgramWithoutRewritingIt) {
  PresetRecord before = plugin->presets()[9];
  plugin->setPresetNo(9);
  EXPECT_EQ(std::memcmp(&before, &plugin->presets()[9], sizeof before), 0);
  for (int i = 0; i < kParameterCount; ++i) EXPECT_FLOAT_EQ(get(i), before.values[i]) << i;
  EXPECT_EQ(plugin->bandTypeStep(0, 0), 1);  // Plexi: band 1 LOWCUT 24dB/oct
  EXPECT_EQ(plugin->bandTypeStep(1, 0), 1);
  EXPECT_EQ(get(kParameterCount), -1.0f);
  EXPECT_EQ(get(-1), -1.0f);
  set(kParameterCount, 0.3f);  // ignored
  EXPECT_EQ(get(kParameterCount), -1.0f);
}

namespace {

// An editor in place of the window's that lets the host write one value
// when the recall pushes a given index: as a write from a host thread that
// lands in the middle of the recall.
class HostWriteDuringRecall : public CPresetSystemEditor {
 public:
  using CPresetSystemEditor::CPresetSystemEditor;
  void setParameter(VstInt32 index, float /*value*/) override {
    if (!armed || index != atPush) return;
    armed = false;
    AEffect* e = effect->getAeffect();
    e->setParameter(e, written, value);
  }
  bool armed = false;
  VstInt32 atPush = 0, written = 0;
  float value = 0.0f;
};

CPresetSystemEditor* makeHostWriteDuringRecall(Plugin* effect) {
  return new HostWriteDuringRecall(effect);
}

class RecallWithAHostWrite : public EffectTest {
 protected:
  Plugin* makePlugin() override {
    return new Plugin(&RecordingHost::callback, ardenEdition(), &makeHostWriteDuringRecall);
  }
  HostWriteDuringRecall& writer() { return *static_cast<HostWriteDuringRecall*>(plugin->getEditor()); }
};

}  // namespace

// A host write of a first-set value that comes while a recall under LINK
// pushes its program is a host write like any other: the program keeps it
// and LINK carries it into the second set, whether it lands before or after
// the recall pushed that band.
TEST_F(RecallWithAHostWrite, IsKeptInTheProgramAndLinked) {
  constexpr int kCarAudio = 7;
  const struct {
    VstInt32 atPush, written;
  } cases[] = {{kOutput, kFltFreq}, {kPlotRange, kFltFreq + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atPush);
    plugin->setPresetNo(0);
    writer().atPush = c.atPush;
    writer().written = c.written;
    writer().value = 0.123f;
    writer().armed = true;
    plugin->setPresetNo(kCarAudio);
    plugin->waitForDesigns();
    ASSERT_FALSE(writer().armed);
    ASSERT_EQ(plugin->getChannel(), kChannelLink);
    const PresetRecord& program = plugin->presets()[kCarAudio];
    for (VstInt32 i : {c.written, c.written + 8}) {
      EXPECT_EQ(get(i), 0.123f) << i;
      EXPECT_EQ(program.values[i], 0.123f) << i;
    }
    EXPECT_EQ(plugin->bandFrequency(1, c.written - kFltFreq), plugin->bandFrequency(0, c.written - kFltFreq));
  }
}

namespace {

// A VeloraArden whose recall meets a host write of the very index it is
// pushing: the write lands after the recall read the program's value and
// before it wrote the engine, as one from another thread can.
class HostWriteInsideTheRecall : public Plugin {
 public:
  HostWriteInsideTheRecall(audioMasterCallback master) : Plugin(master, ardenEdition()) {}
  void applyProgramValue(VstInt32 index, float value) override {
    if (armed && index == target) {
      armed = false;
      AEffect* e = getAeffect();
      e->setParameter(e, index, written);
    }
    Plugin::applyProgramValue(index, value);
  }
  bool armed = false;
  VstInt32 target = 0;
  float written = 0.0f;
};

class RecallMeetingAHostWrite : public EffectTest {
 protected:
  Plugin* makePlugin() override { return new HostWriteInsideTheRecall(&RecordingHost::callback); }
  HostWriteInsideTheRecall& arden() { return *static_cast<HostWriteInsideTheRecall*>(plugin); }
};

}  // namespace

// The engine plays what the program (and so the saved chunk and the host)
// holds: the host's value, not the one the recall had read before it.
TEST_F(RecallMeetingAHostWrite, TheEnginePlaysTheHostsValue) {
  constexpr int kCarAudio = 7;
  constexpr int kBand = 2;
  const VstInt32 gain = bandIndex(BandField::kGain, 0, kBand);
  for (const VstInt32 index : {VstInt32{kOutput}, gain, VstInt32{kSPANColor}}) {
    SCOPED_TRACE(index);
    plugin->setPresetNo(0);
    ASSERT_NE(plugin->presets()[kCarAudio].values[index], 0.9f);
    arden().target = index;
    arden().written = 0.9f;
    arden().armed = true;
    plugin->setPresetNo(kCarAudio);
    plugin->waitForDesigns();
    ASSERT_FALSE(arden().armed);
    EXPECT_EQ(plugin->presets()[kCarAudio].values[index], 0.9f);
    if (index == kOutput) {
      EXPECT_EQ(get(kOutput), 0.9f) << "the engine's Output";
      EXPECT_NEAR(plugin->getTargetGain(), std::pow(10.0, (0.9 - 0.5) * 24.0 / 20.0), 1e-6);
    } else if (index == gain) {
      // 24 dB across the range, both sets under LINK.
      EXPECT_NEAR(plugin->bandGain(0, kBand), (0.9 - 0.5) * 24.0, 1e-5);
      EXPECT_NEAR(plugin->bandGain(1, kBand), (0.9 - 0.5) * 24.0, 1e-5);
      EXPECT_EQ(plugin->presets()[kCarAudio].values[gain + kSecondSetOffset], 0.9f);
    } else {
      EXPECT_EQ(get(kSPANColor), 0.9f) << "the engine's SPANColor";
      EXPECT_EQ(plugin->parameterStep(kSPANColor), paramContToLong(0.9f, 16));
      for (int p = 0; p < kNumPrograms; ++p)
        EXPECT_EQ(plugin->presets()[p].values[kSPANColor], 0.9f) << p;
    }
  }
}
