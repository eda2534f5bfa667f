// The layer seen from a host: the record a host reads and the dispatcher's
// routing, with a small effect of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "sdk/vst/audioeffect.h"

namespace {

// What the host callback records while a test installs it: each opcode the effect sends, and the
// answer to give when the effect asks whether a pin is connected.
struct HostLog {
  std::vector<VstInt32> opcodes;
  VstIntPtr pinAnswer = 0;
};

// Null means the callback records nothing and answers pin queries with 0; being thread_local, a
// log set by one test thread is not seen by another.
thread_local HostLog* currentLog = nullptr;

// Answers 2400 to the version query, the log's pinAnswer to pin queries, and 0 to everything else,
// which the version and pin tests rely on.
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  if (currentLog) currentLog->opcodes.push_back(opcode);
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterPinConnected) return currentLog ? currentLog->pinAnswer : 0;
  return 0;
}

class ProbeEditor : public AEffEditor {
 public:
  explicit ProbeEditor(AudioEffect* e, bool* deleted) : AEffEditor(e), deleted_(deleted) {}
  // Only sets the flag the test owns, so the flag must outlive the editor; the tests read it to
  // see that the effect, not the test, deleted the editor.
  ~ProbeEditor() override { *deleted_ = true; }
  // Hands out a pointer to the editor's own rectangle, valid only while the editor lives.
  bool getRect(ERect** rect) override {
    *rect = &rect_;
    return true;
  }

 private:
  bool* deleted_;
  ERect rect_{0, 0, 509, 750};
};

class ProbeEffect : public AudioEffectX {
 public:
  // One program and four parameters; FieldsAHostReads checks that these and the capability calls
  // below reach numParams and the flags word.
  explicit ProbeEffect(audioMasterCallback master) : AudioEffectX(master, 1, 4) {
    setUniqueID(fourCharCode("Vxa1"));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    canDoubleReplacing();
    programsAreChunks();
  }
  // Throws on purpose, so that NoExceptionEscapesTheProcessEntry can check that the process entry
  // catches it.
  void processReplacing(float**, float**, VstInt32) override { throw std::runtime_error("x"); }
  void setParameter(VstInt32 index, float value) override {
    lastIndex = index;
    lastValue = value;
  }
  bool getEffectName(char* name) override {
    std::strcpy(name, "Probe");
    return true;
  }
  // Answers 1 only for the exact text "yes", and 0 for any other text.
  VstInt32 canDo(char* text) override { return std::strcmp(text, "yes") == 0 ? 1 : 0; }
  VstInt32 lastIndex = -1;
  float lastValue = 0;
};

}  // namespace

TEST(EffectRecord, FieldsAHostReads) {
  ProbeEffect effect(hostCallback);
  AEffect* e = effect.getAeffect();
  EXPECT_EQ(e->magic, 0x56737450);
  EXPECT_EQ(e->uniqueID, 0x56786131);  // 'V' 'x' 'a' '1'
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numParams, 4);
  EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks);
  EXPECT_EQ(e->object, &effect);
  effect.setInitialDelay(2559);
  EXPECT_EQ(e->initialDelay, 2559);
  EXPECT_EQ(e->dispatcher(e, effGetVstVersion, 0, 0, nullptr, 0), 2400);
}

TEST(EffectRecord, DispatcherRoutesAndRefusesNullPointers) {
  HostLog log;
  // Set before the effect is built, so that calls made during construction are logged too; it is
  // cleared at the end so that no later callback writes into this log once it has gone.
  currentLog = &log;
  ProbeEffect effect(hostCallback);
  AEffect* e = effect.getAeffect();
  char name[32] = {};
  EXPECT_EQ(e->dispatcher(e, effGetEffectName, 0, 0, name, 0), 1);
  EXPECT_STREQ(name, "Probe");
  char yes[] = "yes";
  EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, yes, 0), 1);
  // Text opcodes with no buffer answer 0 rather than crash.
  for (VstInt32 op : {effGetEffectName, effGetVendorString, effGetProductString, effCanDo,
                      effGetParamName, effGetParamDisplay, effGetParamLabel, effGetProgramName,
                      effSetProgramName, effGetChunk, effSetChunk, effGetParameterProperties,
                      effProcessEvents, effGetProgramNameIndexed, effEditGetRect,
                      effSetSpeakerArrangement, effString2Parameter})
    EXPECT_EQ(e->dispatcher(e, op, 0, 0, nullptr, 0), 0) << op;
  // Unknown opcodes answer 0.
  EXPECT_EQ(e->dispatcher(e, 9999, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(e->dispatcher(e, -5, 0, 0, nullptr, 0), 0);

  e->setParameter(e, 3, 0.25f);
  EXPECT_EQ(effect.lastIndex, 3);
  // Reaches setParameter, as lastIndex shows, and then tells the host, so the last logged opcode
  // is audioMasterAutomate.
  effect.setParameterAutomated(2, 0.5f);
  EXPECT_EQ(effect.lastIndex, 2);
  ASSERT_FALSE(log.opcodes.empty());
  EXPECT_EQ(log.opcodes.back(), audioMasterAutomate);

  // The host's pin answer reads the other way round: 0 means connected, so an answer of 0 gives
  // true and an answer of 1 gives false.
  log.pinAnswer = 0;
  EXPECT_TRUE(effect.isInputConnected(1));
  log.pinAnswer = 1;
  EXPECT_FALSE(effect.isOutputConnected(1));
  currentLog = nullptr;
}

TEST(EffectRecord, NoExceptionEscapesTheProcessEntry) {
  ProbeEffect effect(hostCallback);
  AEffect* e = effect.getAeffect();
  float buffer[4] = {};
  float* channels[2] = {buffer, buffer};
  EXPECT_NO_THROW(e->processReplacing(e, channels, channels, 4));
}

TEST(EffectRecord, EditorIsHandedOverAndDeletedByTheBase) {
  bool deleted = false;
  {
    ProbeEffect effect(hostCallback);
    effect.setEditor(new ProbeEditor(&effect, &deleted));
    AEffect* e = effect.getAeffect();
    EXPECT_TRUE(e->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    // The dispatcher writes the editor's rectangle pointer through the pointer argument and
    // answers 1.
    EXPECT_EQ(e->dispatcher(e, effEditGetRect, 0, 0, &rect, 0), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 750);
  }
  // Leaving the block destroyed the effect, and its base deleted the editor it was handed.
  EXPECT_TRUE(deleted);
}

TEST(EffectRecord, CloseDeletesTheEffect) {
  bool deleted = false;
  auto* effect = new ProbeEffect(hostCallback);
  effect->setEditor(new ProbeEditor(effect, &deleted));
  AEffect* e = effect->getAeffect();
  // effClose deletes the heap-allocated effect, and with it its editor, so neither effect nor e
  // may be used after this call.
  EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0), 1);
  EXPECT_TRUE(deleted);
}

TEST(EffectRecord, Float2StringIsBoundedAndReadable) {
  char text[32];
  AudioEffect::float2string(-6.0f, text, 12);
  EXPECT_STREQ(text, "-6.00");
  AudioEffect::float2string(-0.001f, text, 12);
  EXPECT_STREQ(text, "0.00");
  // The length argument caps the text, so 123456789 keeps only its first five characters.
  AudioEffect::float2string(123456789.0f, text, 5);
  EXPECT_STREQ(text, "12345");
}
