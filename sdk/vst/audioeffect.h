// Our VST 2.4 effect base classes: the effect record, the dispatcher that
// routes every host opcode to a virtual operation, and the services a plug-in
// calls on its host.  AudioEffect holds the basic calls, AudioEffectX the
// extended ones; a plug-in derives from AudioEffectX.
#pragma once

#include <atomic>

#include "sdk/vst/aeffect.h"
#include "sdk/vst/aeffeditor.h"

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  // Every host opcode arrives here; unknown or deprecated ones answer 0.
  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);

  // --- called by the host -------------------------------------------------
  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(VstInt32 size) { blockSize = size; }
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
  virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/,
                                      VstInt32 /*sampleFrames*/) {}
  virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
  // The host's own write, through the record's entry: setParameter, unless
  // the plug-in keeps track of what the host holds.
  virtual void hostSetParameter(VstInt32 index, float value) { setParameter(index, value); }
  virtual float getParameter(VstInt32 /*index*/) { return 0.0f; }
  virtual VstInt32 getProgram() { return curProgram; }
  virtual void setProgram(VstInt32 program) { curProgram = program; }
  virtual void setProgramName(char* /*name*/) {}
  virtual void getProgramName(char* name) { name[0] = 0; }
  virtual void getParameterLabel(VstInt32 /*index*/, char* /*label*/) {}
  virtual void getParameterDisplay(VstInt32 /*index*/, char* /*text*/) {}
  virtual void getParameterName(VstInt32 /*index*/, char* /*text*/) {}
  virtual VstInt32 getChunk(void** data, bool /*isPreset*/ = false) {
    *data = nullptr;
    return 0;
  }
  virtual VstInt32 setChunk(void* /*data*/, VstInt32 /*byteSize*/, bool /*isPreset*/ = false) {
    return 0;
  }

  // --- set up by the plug-in ------------------------------------------------
  void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
  void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
  void setEffectVersion(VstInt32 version) { cEffect.version = version; }
  void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
  void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
  void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
  // The host reads the plug-in's delay from the effect record.
  void setInitialDelay(VstInt32 delay);
  VstInt32 getInitialDelay() const;
  // Hands the editor over; the base deletes it.
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }
  AEffect* getAeffect() { return &cEffect; }
  float getSampleRate() const { return sampleRate; }
  VstInt32 getBlockSize() const { return blockSize; }

  // --- services of the host -------------------------------------------------
  // Calls the host; 0 when there is no host callback.
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;
  bool hasHost() const { return audioMaster != nullptr; }
  VstInt32 getMasterVersion() const;
  // Calls setParameter, then reports the change to the host.
  virtual void setParameterAutomated(VstInt32 index, float value);
  // Gesture bracket around a parameter change.
  bool beginEdit(VstInt32 index) const;
  bool endEdit(VstInt32 index) const;

  // Decimal text of a value with two decimals, at most maxLen characters and a
  // NUL, independent of the process locale.
  static void float2string(float value, char* text, VstInt32 maxLen);

 protected:
  void setFlag(VstInt32 flag, bool state) {
    cEffect.flags = state ? (cEffect.flags | flag) : (cEffect.flags & ~flag);
  }

  audioMasterCallback audioMaster;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 curProgram = 0;
  AEffect cEffect{};
};

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
      : AudioEffect(audioMaster, numPrograms, numParams) {}

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

  // --- called by the host -------------------------------------------------
  virtual VstInt32 processEvents(VstEvents* /*events*/) { return 0; }
  virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
  virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
  virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) {
    return false;
  }
  virtual VstInt32 getPlugCategory() { return kPlugCategUnknown; }
  virtual bool setSpeakerArrangement(VstSpeakerArrangement* /*input*/,
                                     VstSpeakerArrangement* /*output*/) {
    return false;
  }
  virtual bool setBypass(bool /*onOff*/) { return false; }
  virtual bool getEffectName(char* /*name*/) { return false; }
  virtual bool getVendorString(char* /*text*/) { return false; }
  virtual bool getProductString(char* /*text*/) { return false; }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }
  virtual VstInt32 canDo(char* /*text*/) { return 0; }
  virtual VstInt32 getTailSize() { return 0; }
  virtual bool getParameterProperties(VstInt32 /*index*/, VstParameterProperties* /*p*/) {
    return false;
  }
  virtual VstInt32 getVstVersion() { return kVstVersion; }
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }
  virtual VstInt32 startProcess() { return 0; }
  virtual VstInt32 stopProcess() { return 0; }
  virtual bool setProcessPrecision(VstInt32 /*precision*/) { return false; }
  virtual VstInt32 getNumMidiInputChannels() { return 0; }
  virtual VstInt32 getNumMidiOutputChannels() { return 0; }

  // --- services of the host -------------------------------------------------
  // The host answers 0 when the pin is connected.
  bool isInputConnected(VstInt32 input) const;
  bool isOutputConnected(VstInt32 output) const;
  bool updateDisplay() const;
  // Tells the host to read the effect's inputs, outputs and delay again.
  bool ioChanged() const;
};

// Each edition defines this: the factory the exported entry calls.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
