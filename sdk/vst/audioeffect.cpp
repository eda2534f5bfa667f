/*
 * Joins the C record a host holds to the C++ effect behind it. The constructor fills the AEffect
 * with pointers to the static entry functions below and stores this in its object field. Each
 * forwarding entry recovers the object, returns early on a null record or object, keeps exceptions
 * from reaching the host, and calls a virtual method. AudioEffectX::dispatcher takes the extended
 * opcodes and passes the rest to AudioEffect::dispatcher, whose default answers 0. effClose ends
 * the object's life, and every call back to the host passes through callHost.
 */
#include "sdk/vst/audioeffect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The C entries a host calls.  No exception may cross them: a failure
// answers 0 (or leaves the buffers alone) instead.

AudioEffect* objectOf(AEffect* e) {
  // A null record yields a null object, which every forwarding entry treats as nothing to do.
  return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

VstIntPtr dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) {
  AudioEffect* effect = objectOf(e);
  if (!effect) return 0;
  try {
    // close() must run on the live object before the delete. Because cEffect is a member of the
    // deleted object, the record the host passed is gone too once this returns.
    if (opcode == effClose) {
      effect->dispatcher(opcode, index, value, ptr, opt);
      // The destructor also deletes the editor.
      delete effect;
      return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

// Every text answer ends in a NUL, even one with nothing to show: the
// buffer starts empty, since a host may hand over uninitialised memory.
char* emptyText(void* ptr) {
  // Callers check ptr first; writing only the first byte is enough to make a NUL-terminated empty
  // string.
  char* text = static_cast<char*>(ptr);
  text[0] = 0;
  return text;
}

// The old accumulating process call is never used by VST 2.4 hosts that
// see the replacing flag; it does nothing.
void processAccumulating(AEffect*, float**, float**, VstInt32) {}

void processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
  AudioEffect* effect = objectOf(e);
  // Zero frames still reach processReplacing; only a negative count or a missing buffer array is
  // turned away.
  if (!effect || !inputs || !outputs || frames < 0) return;
  try {
    effect->processReplacing(inputs, outputs, frames);
  } catch (...) {
  }
}

void processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, VstInt32 frames) {
  AudioEffect* effect = objectOf(e);
  if (!effect || !inputs || !outputs || frames < 0) return;
  try {
    effect->processDoubleReplacing(inputs, outputs, frames);
  } catch (...) {
  }
}

void setParameterEntry(AEffect* e, VstInt32 index, float value) {
  AudioEffect* effect = objectOf(e);
  if (!effect) return;
  try {
    // Goes through hostSetParameter rather than setParameter, so a plug-in can tell the host's
    // writes from its own.
    effect->hostSetParameter(index, value);
  } catch (...) {
  }
}

float getParameterEntry(AEffect* e, VstInt32 index) {
  AudioEffect* effect = objectOf(e);
  if (!effect) return 0.0f;
  try {
    return effect->getParameter(index);
  } catch (...) {
    return 0.0f;
  }
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = dispatchEffect;
  cEffect.process = processAccumulating;
  cEffect.setParameter = setParameterEntry;
  cEffect.getParameter = getParameterEntry;
  cEffect.numPrograms = programs;
  cEffect.numParams = params;
  // One input and two outputs until the plug-in calls setNumInputs or setNumOutputs. flags stay 0
  // from cEffect's value-initialisation, so canProcessReplacing must be called before the host
  // sees effFlagsCanReplacing.
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  // The entries depend on this pointer; copying is deleted, so it cannot end up in a second
  // object.
  cEffect.object = this;
  cEffect.version = 1;
  cEffect.processReplacing = processReplacingEntry;
  cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

// Owns the editor once setEditor has been given it.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setInitialDelay(VstInt32 delay) {
  // A host may read the record from another thread.
  std::atomic_ref<VstInt32>(cEffect.initialDelay).store(delay, std::memory_order_relaxed);
}

VstInt32 AudioEffect::getInitialDelay() const {
  // atomic_ref needs a non-const reference; the load does not write, so casting away const leaves
  // the member unchanged.
  return std::atomic_ref<VstInt32>(const_cast<VstInt32&>(cEffect.initialDelay))
      .load(std::memory_order_relaxed);
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
  // Without this check, setting the current editor again would delete it and keep the dangling
  // pointer.
  if (newEditor == editor) return;
  // The previous editor is deleted, so a caller must not keep using it; passing nullptr removes
  // the editor and clears the flag.
  delete editor;
  editor = newEditor;
  setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) const {
  if (!audioMaster) return 0;
  // The callback type takes a non-const AEffect, hence the cast inside this const method.
  return audioMaster(const_cast<AEffect*>(&cEffect), opcode, index, value, ptr, opt);
}

VstInt32 AudioEffect::getMasterVersion() const {
  VstIntPtr version = callHost(audioMasterVersion);
  // A host that answers 0, or no host at all, counts as version 1.
  return version ? static_cast<VstInt32>(version) : 1;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  // The host gets the index and, in opt, the value just applied.
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::float2string(float value, char* text, VstInt32 maxLen) {
  if (!text || maxLen <= 0) return;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<double>(value),
                                 std::chars_format::fixed, 2);
  // Non-finite values are spelled out here, whatever to_chars produced.
  if (ec != std::errc() || !std::isfinite(value)) {
    std::strcpy(buffer, std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    end = buffer + std::strlen(buffer);
  }
  // A value that rounds to zero from below, such as -0.001f, prints as "-0.00" and is shifted left
  // to "0.00".
  if (end - buffer == 5 && std::memcmp(buffer, "-0.00", 5) == 0) {
    // No negative zero in a readout.
    std::memmove(buffer, buffer + 1, 5);
    --end;
  }
  // Longer text is cut at maxLen characters and the NUL goes after them, so text needs maxLen + 1
  // bytes; 1234.5f with maxLen 4 gives "1234".
  size_t length = std::min(static_cast<size_t>(end - buffer), static_cast<size_t>(maxLen));
  std::memcpy(text, buffer, length);
  text[length] = 0;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 0;
    case effSetProgram:
      // A program number outside 0 to numPrograms-1 is ignored; with no programs, every request is
      // ignored.
      if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (ptr) setProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetProgramName:
      if (ptr) getProgramName(emptyText(ptr));
      return 0;
    case effGetParamLabel:
      if (ptr) getParameterLabel(index, emptyText(ptr));
      return 0;
    case effGetParamDisplay:
      // Not emptied here: the effect may read a value to show from the buffer.
      if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (ptr) getParameterName(index, emptyText(ptr));
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      // value is pointer-sized: a negative size becomes 0, and one beyond 32 bits becomes
      // INT32_MAX.
      setBlockSize(static_cast<VstInt32>(std::clamp<VstIntPtr>(value, 0, INT32_MAX)));
      return 0;
    case effMainsChanged:
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      if (editor && ptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
      // Without an editor, the host's pointer is still cleared, so the host does not find a stale
      // value there.
      if (ptr) *static_cast<ERect**>(ptr) = nullptr;
      return 0;
    case effEditOpen:
      if (editor) return editor->open(ptr) ? 1 : 0;
      return 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effGetChunk: {
      if (!ptr) return 0;
      void** data = static_cast<void**>(ptr);
      *data = nullptr;
      return getChunk(data, index != 0);
    }
    case effSetChunk:
      // Sizes of 0 or less and sizes beyond 32 bits are refused, so the narrowing cast keeps the
      // value.
      if (!ptr || value <= 0 || value > INT32_MAX) return 0;
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

// Extended opcodes are answered here, with booleans returned as 1 or 0; all others fall through to
// AudioEffect::dispatcher.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  switch (opcode) {
    case effProcessEvents:
      return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      return ptr ? (string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0) : 0;
    case effGetProgramNameIndexed:
      return ptr ? (getProgramNameIndexed(static_cast<VstInt32>(value), index, emptyText(ptr))
                        ? 1
                        : 0)
                 : 0;
    // Both opcodes answer 0 here, whatever the effect overrides.
    case effGetInputProperties:
    case effGetOutputProperties:
      return 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effSetSpeakerArrangement: {
      // This opcode brings the input arrangement as an integer in value and the output arrangement
      // in ptr; both must be present.
      auto* input = reinterpret_cast<VstSpeakerArrangement*>(value);
      auto* output = static_cast<VstSpeakerArrangement*>(ptr);
      if (!input || !output) return 0;
      return setSpeakerArrangement(input, output) ? 1 : 0;
    }
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      return ptr ? (getEffectName(emptyText(ptr)) ? 1 : 0) : 0;
    case effGetVendorString:
      return ptr ? (getVendorString(emptyText(ptr)) ? 1 : 0) : 0;
    case effGetProductString:
      return ptr ? (getProductString(emptyText(ptr)) ? 1 : 0) : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetTailSize:
      return getTailSize();
    case effGetParameterProperties:
      return ptr ? (getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1
                                                                                              : 0)
                 : 0;
    case effGetVstVersion:
      return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
      if (!editor) return 0;
      // The host's index becomes the character, value the virtual key, and opt the modifier.
      VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
      bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
      return used ? 1 : 0;
    }
    case effSetEditKnobMode:
      return editor ? (editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0) : 0;
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    case effGetSpeakerArrangement:
      return 0;
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effSetProcessPrecision:
      return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

bool AudioEffectX::isInputConnected(VstInt32 input) const {
  // The host's 0 means connected. With no host callback, callHost also gives 0, so every pin then
  // counts as connected.
  return callHost(audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffectX::isOutputConnected(VstInt32 output) const {
  // A value of 1 selects an output pin, where isInputConnected passes 0.
  return callHost(audioMasterPinConnected, output, 1) == 0;
}

bool AudioEffectX::updateDisplay() const { return callHost(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::ioChanged() const { return callHost(audioMasterIOChanged) != 0; }

// beginEdit and endEdit only report the host's answer; neither touches the parameter itself.
bool AudioEffect::beginEdit(VstInt32 index) const {
  return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(VstInt32 index) const {
  return callHost(audioMasterEndEdit, index) != 0;
}
