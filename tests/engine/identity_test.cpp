/*
 * Checks the fixed answers the effect gives a host: its AEffect record, name, vendor and version
 * strings, process precision, MIDI claims, speaker arrangement and refusal to load. Each TEST_F
 * runs on a fresh EffectTest instance, so one test's settings never carry into another.
 */
#include "tests/support/edition_host.h"
#include "tests/support/effect_fixture.h"

using IdentityTest = EffectTest;

TEST_F(IdentityTest, RecordAndFixedAnswers) {
  AEffect* e = effect();
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_EQ(e->uniqueID, fourCharCode("Vxa1"));
  EXPECT_EQ(e->version, 2040);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numParams, 94);
  EXPECT_EQ(e->numPrograms, 1);
  EXPECT_EQ(e->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks |
                          effFlagsCanDoubleReplacing);
  EXPECT_EQ(text(effGetEffectName, 0), "Vantor Velora Arden");
  EXPECT_EQ(text(effGetProductString, 0), "Linear-phase parametric equalizer");
  EXPECT_EQ(text(effGetVendorString, 0), "Vantor");
  EXPECT_EQ(dispatch(effGetVendorVersion), 0x20004);
  EXPECT_EQ(dispatch(effGetPlugCategory), 4);
  EXPECT_EQ(dispatch(effGetVstVersion), 2400);
  // Value 1 asks for 64-bit processing and 0 for 32-bit; both are accepted.
  EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 1), 1);
  EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 0), 1);
}

TEST_F(IdentityTest, CanDoOnlyMidiEventsWhichAreIgnored) {
  char midi[] = "receiveVstMidiEvent";
  char other[] = "sendVstMidiEvent";
  EXPECT_EQ(dispatch(effCanDo, 0, 0, midi), 1);
  EXPECT_EQ(dispatch(effCanDo, 0, 0, other), 0);
  VstEvents events{};
  events.numEvents = 0;
  EXPECT_EQ(dispatch(effProcessEvents, 0, 0, &events), 0);
}

TEST_F(IdentityTest, SpeakerArrangementRecordsMonoAndIsRefused) {
  VstSpeakerArrangement mono{}, stereo{};
  mono.numChannels = 1;
  stereo.numChannels = 2;
  // The value argument carries the input arrangement and ptr the output one. With the input mono
  // both times, isMono follows the output's channel count, while the call answers 0 in each case.
  EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 0);
  EXPECT_TRUE(plugin->isMono());
  EXPECT_EQ(dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &stereo),
            0);
  EXPECT_FALSE(plugin->isMono());
}

// Each edition listed must come back as no host at all, not as a host that later fails.
TEST(CreateEffect, RefusedWhenTheHostAnswersVersionZero) {
  ScopedConfigHome configHome;
  HostOptions options;
  options.versionAnswer = 0;
  for (const EditionFile& edition : {kArdenFile, kBriskFile})
    EXPECT_EQ(PluginHost::load(std::string(VELORA_PLUGIN_DIR "/") + edition.file, options),
              nullptr)
        << edition.file;
}
