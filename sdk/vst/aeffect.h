// The binary interface between a VST 2.4 host and a plug-in on x86-64 Linux:
// the effect record, the opcodes in both directions and the structures they
// carry.  Written from the documented layout; static_asserts pin every offset
// so that real hosts see exactly what they expect.
#pragma once

#include <cstddef>
#include <cstdint>

using VstInt16 = int16_t;
using VstInt32 = int32_t;
using VstIntPtr = intptr_t;

// Declared ahead so that the callback and entry types below can take an AEffect pointer before the
// record's fields are laid out.
struct AEffect;

using audioMasterCallback = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);

// 'VstP' with its first character in the most significant byte.
inline constexpr VstInt32 kEffectMagic = 0x56737450;

// Four-character code as a 32-bit integer, first character most significant.
constexpr VstInt32 fourCharCode(const char (&code)[5]) {
  // Each character goes through unsigned char first, so a byte above 0x7F is not sign-extended
  // into the higher bytes before the shift. The shifts then place the four bytes from high to low,
  // so fourCharCode("VstP") yields 0x56737450, the same value as kEffectMagic.
  return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                               static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

// The record a host holds for each plug-in instance. It reaches the C++ object only through the
// function pointers and the object field, and its field order and widths are pinned by the
// assertions that follow.
struct AEffect {
  // AudioEffect's constructor sets this to kEffectMagic.
  VstInt32 magic;
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc process;  // the old accumulating form; points at a harmless function
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  // An OR of VstAEffectFlags bits, changed one bit at a time through AudioEffect::setFlag.
  VstInt32 flags;
  VstIntPtr resvd1;
  VstIntPtr resvd2;
  // Written and read through std::atomic_ref in AudioEffect, since a host may read it from another
  // thread.
  VstInt32 initialDelay;
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  // Points back at the owning AudioEffect; the entry functions cast it back and do nothing when
  // the record or this field is null.
  void* object;
  void* user;
  VstInt32 uniqueID;
  VstInt32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  // Padding that brings the record to the 192 bytes asserted below.
  char future[56];
};

// Every offset below assumes 8-byte pointers: magic takes 4 bytes and 4 bytes of padding follow,
// so dispatcher starts at 8.
static_assert(sizeof(void*) == 8, "the layer targets 64-bit hosts");
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, resvd2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88);
static_assert(offsetof(AEffect, ioRatio) == 92);
// ioRatio ends at 96, exactly where the pointer-aligned object field must start, so no padding
// sits between them.
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
// version ends at 120, which is 8-aligned, so processReplacing follows without padding.
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
// 136 bytes of fields plus the 56-byte future array give 192.
static_assert(sizeof(AEffect) == 192);

// Bits of AEffect::flags; their numbers are fixed by the interface, so none may be renumbered.
enum VstAEffectFlags : VstInt32 {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12,
};

// Host -> plug-in.
enum AEffectOpcodes : VstInt32 {
  // Opcode numbers are fixed by the interface and are not contiguous; a value missing from this
  // list reaches the dispatchers' default case and is answered with 0.
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effSetSpeakerArrangement = 42,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effGetParameterProperties = 56,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effBeginSetProgram = 67,
  effEndSetProgram = 68,
  effGetSpeakerArrangement = 69,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetProcessPrecision = 77,
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

// Plug-in -> host.
enum AudioMasterOpcodes : VstInt32 {
  // Passed to the host through AudioEffect::callHost; the host's answer is the callback's return
  // value.
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterPinConnected = 4,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// Returned by AudioEffectX::getVstVersion unless a plug-in overrides it.
inline constexpr VstInt32 kVstVersion = 2400;

// Returned from getPlugCategory; the base class answers kPlugCategUnknown.
enum VstPlugCategory : VstInt32 {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
  kPlugCategAnalysis = 3,
  kPlugCategMastering = 4,
};

// The host's answer to audioMasterGetCurrentProcessLevel.
enum VstProcessLevel : VstInt32 {
  kVstProcessLevelUnknown = 0,
  kVstProcessLevelUser = 1,      // a thread of the host's user interface
  kVstProcessLevelRealtime = 2,  // the audio thread, in real time
  kVstProcessLevelPrefetch = 3,  // ahead of time, but still against a deadline
  kVstProcessLevelOffline = 4,   // rendering without a deadline
};

enum VstProcessPrecision : VstInt32 {
  kVstProcessPrecision32 = 0,
  kVstProcessPrecision64 = 1,
};

// Text capacities (bytes, terminating NUL included) that the plug-in writes at most.
inline constexpr VstInt32 kVstMaxProgNameLen = 24;
// No length travels with these buffers through the dispatcher, so the effect itself must stay
// within them.
inline constexpr VstInt32 kVstMaxParamStrLen = 24;
inline constexpr VstInt32 kVstMaxEffectNameLen = 32;
inline constexpr VstInt32 kVstMaxVendorStrLen = 64;
inline constexpr VstInt32 kVstMaxProductStrLen = 64;

// Edges, not a size: a 400 by 300 editor at the origin is {0, 0, 300, 400}, its width being right
// minus left.
struct ERect {
  VstInt16 top;
  VstInt16 left;
  VstInt16 bottom;
  VstInt16 right;
};
// Four 16-bit fields with no padding between them.
static_assert(sizeof(ERect) == 8);

enum VstParameterFlags : VstInt32 {
  kVstParameterIsSwitch = 1 << 0,
  kVstParameterUsesIntegerMinMax = 1 << 1,
  kVstParameterUsesFloatStep = 1 << 2,
  kVstParameterUsesIntStep = 1 << 3,
  kVstParameterSupportsDisplayIndex = 1 << 4,
  kVstParameterSupportsDisplayCategory = 1 << 5,
  kVstParameterCanRamp = 1 << 6,
};

// Filled by AudioEffectX::getParameterProperties for effGetParameterProperties. Three floats (12
// bytes) and the 64-byte label put flags at 76. Five 32-bit fields put shortLabel at 96. Its 8
// bytes and four 16-bit fields put categoryLabel at 112, and 24 plus 16 more bytes end the struct
// at 152.
struct VstParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[64];
  VstInt32 flags;
  VstInt32 minInteger;
  VstInt32 maxInteger;
  VstInt32 stepInteger;
  VstInt32 largeStepInteger;
  char shortLabel[8];
  VstInt16 displayIndex;
  VstInt16 category;
  VstInt16 numParametersInCategory;
  VstInt16 reserved;
  char categoryLabel[24];
  char future[16];
};
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(sizeof(VstParameterProperties) == 152);

struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  VstInt32 type;
  char future[28];
};
// Four floats and the 64-byte name end at 80, type ends at 84, and the 28-byte future array
// reaches 112.
static_assert(sizeof(VstSpeakerProperties) == 112);

enum VstSpeakerArrangementType : VstInt32 {
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
};

// speakers always has eight slots; numChannels counts the ones in use.
struct VstSpeakerArrangement {
  VstInt32 type;
  VstInt32 numChannels;
  VstSpeakerProperties speakers[8];
};
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);

// A 32-byte event: four 32-bit fields followed by 16 bytes of data.
struct VstEvent {
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  char data[16];
};

struct VstEvents {
  VstInt32 numEvents;
  VstIntPtr reserved;
  VstEvent* events[2];  // numEvents of them in practice
};
// numEvents is 4 bytes but reserved is pointer-sized, so 4 bytes of padding put reserved at 8 and
// events at 16.
static_assert(offsetof(VstEvents, events) == 16);

// Key event passed to the editor (editKeyDown / editKeyUp).
struct VstKeyCode {
  VstInt32 character;
  unsigned char virt;
  unsigned char modifier;
};
