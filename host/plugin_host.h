// A VST 2.4 host for one plug-in instance, for tests and the command-line
// host: loads the .so, creates the effect, answers and records the
// plug-in's callback, wraps every opcode with its types and runs 32-bit
// and 64-bit processing on its own buffers or the caller's.
//
// Thread safety: the host's own state (the callback log, pin connections,
// the rate and block size answers) may be used from any thread while other
// threads process or change parameters; whether the plug-in itself accepts
// concurrent calls is the plug-in's business, as in a real host.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/vst/aeffect.h"
#include "host/channel_buffers.h"
#include "host/host_log.h"
#include "host/plugin_module.h"

struct HostOptions {
  // The answer to the plug-in's version query; 0 makes a VST 2.4 plug-in
  // refuse to create its effect.
  intptr_t versionAnswer = kVstVersion;
  // Answered to the rate and block size queries until setSampleRate and
  // setBlockSize change them; also the size of the host's own buffers.
  float sampleRate = 44100.0f;
  int32_t blockSize = 512;
  // The answer to the plug-in's process level query (kVstProcessLevel...):
  // real time unless the host renders offline.
  int32_t processLevel = kVstProcessLevelRealtime;
  // The .so stays mapped after unload() until the process ends.  For a host
  // that runs one plug-in and exits: the libraries a plug-in draws with keep
  // memory in their globals for the life of the process, which a leak check
  // at exit would blame on the host once they were unmapped.
  bool keepModuleMapped = false;
};

enum class PinDirection { kInput, kOutput };

class PluginHost {
 public:
  // Loads the .so, calls its entry and opens the effect (effOpen).  Nothing,
  // with a reason in error, when any step fails.
  static std::unique_ptr<PluginHost> load(const std::string& path, const HostOptions& options = {},
                                          std::string* error = nullptr);
  ~PluginHost();  // unload()
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // effClose: the plug-in deletes its effect; the .so stays loaded until
  // unload().  Every later call on the effect does nothing (and answers 0).
  void close();
  // close(), then dlclose.  Idempotent.
  void unload();
  bool isLoaded() const { return effect_ != nullptr; }

  // --- the effect record (0 once closed) ----------------------------------
  AEffect* effect() const { return effect_; }
  int32_t numPrograms() const { return effect_ ? effect_->numPrograms : 0; }
  int32_t numParams() const { return effect_ ? effect_->numParams : 0; }
  int32_t numInputs() const { return effect_ ? effect_->numInputs : 0; }
  int32_t numOutputs() const { return effect_ ? effect_->numOutputs : 0; }
  int32_t flags() const { return effect_ ? effect_->flags : 0; }
  bool hasFlag(int32_t flag) const { return (flags() & flag) != 0; }
  int32_t uniqueId() const { return effect_ ? effect_->uniqueID : 0; }
  int32_t version() const { return effect_ ? effect_->version : 0; }
  // The latency; the plug-in may change it from another thread.
  int32_t initialDelay() const;

  // --- the callback --------------------------------------------------------
  HostLog& log() { return log_; }
  // Code of the host's own that runs in the callback, on the plug-in's
  // thread, after each event the log records (a host that takes its own
  // locks there, or writes an automated value back).  Set it while the
  // plug-in makes no calls; none: nothing runs.
  using EventHook = std::function<void(const HostEvent&)>;
  void setEventHook(EventHook hook) { eventHook_ = std::move(hook); }
  // Pins are connected unless marked otherwise; pins outside 0..63 are not.
  void setPinConnected(PinDirection direction, int32_t pin, bool connected);
  bool isPinConnected(PinDirection direction, int32_t pin) const;
  // How many pin-connected queries the plug-in has made.
  int64_t pinQueries() const { return pinQueries_.load(); }
  float hostSampleRate() const { return sampleRate_.load(); }
  int32_t hostBlockSize() const { return blockSize_.load(); }

  // --- opcodes ---------------------------------------------------------------
  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  void open();
  void setProgram(int32_t program);
  int32_t getProgram();
  void setProgramName(const std::string& name);
  std::string getProgramName();
  // Nothing when the plug-in has no such program.
  std::optional<std::string> getProgramNameIndexed(int32_t program, int32_t category = -1);
  bool beginSetProgram();
  bool endSetProgram();

  std::string getParameterName(int32_t index);
  std::string getParameterLabel(int32_t index);
  std::string getParameterDisplay(int32_t index);
  std::optional<VstParameterProperties> getParameterProperties(int32_t index);
  bool canBeAutomated(int32_t index);
  bool string2Parameter(int32_t index, const std::string& text);
  // Through the record's entries, as hosts do.
  void setParameter(int32_t index, float value);
  float getParameter(int32_t index);

  // These also set what the host answers to the plug-in's queries; the
  // block size also sizes the host's own buffers (not while processing).
  void setSampleRate(float rate);
  void setBlockSize(int32_t frames);
  void suspend();  // mainsChanged 0
  void resume();   // mainsChanged 1
  intptr_t startProcess();
  intptr_t stopProcess();
  bool setProcessPrecision(int32_t precision);
  // setSampleRate, setBlockSize, resume and startProcess, as a host does
  // before the first block; stopProcessing undoes the last two.
  void startProcessing(float rate, int32_t blockSize);
  void stopProcessing();

  std::optional<ERect> editGetRect();
  bool editOpen(void* parentWindow);
  void editIdle();
  void editClose();
  intptr_t editKeyDown(int32_t character, int32_t virtualKey, float modifiers);
  intptr_t editKeyUp(int32_t character, int32_t virtualKey, float modifiers);
  intptr_t setEditKnobMode(int32_t mode);

  // index 0 is the bank, 1 the program.  Empty when the plug-in gives none.
  std::vector<uint8_t> getChunk(bool program = false);
  // The plug-in's answer.
  intptr_t setChunk(const std::vector<uint8_t>& data, bool program = false);

  intptr_t processEvents(const std::vector<VstEvent>& events);
  intptr_t canDo(const std::string& what);  // 1 yes, -1 no, 0 don't know
  bool setSpeakerArrangement(VstSpeakerArrangement& input, VstSpeakerArrangement& output);
  bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output);
  intptr_t getInputProperties(int32_t pin);
  intptr_t getOutputProperties(int32_t pin);
  bool setBypass(bool bypass);
  intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);

  std::optional<std::string> getEffectName();
  std::optional<std::string> getVendorString();
  std::optional<std::string> getProductString();
  int32_t getVendorVersion();
  int32_t getVstVersion();
  int32_t getPlugCategory();
  int32_t getTailSize();
  int32_t getNumMidiInputChannels();
  int32_t getNumMidiOutputChannels();

  // --- processing --------------------------------------------------------------
  // On the caller's buffers (numInputs and numOutputs channels).  False
  // when the plug-in does not offer that precision.
  bool process(float** inputs, float** outputs, int32_t frames);
  bool processDouble(double** inputs, double** outputs, int32_t frames);
  // On the host's own buffers, at most hostBlockSize() frames.
  bool process(int32_t frames);
  bool processDouble(int32_t frames);
  ChannelBuffers<float>& inputs() { return in32_; }
  ChannelBuffers<float>& outputs() { return out32_; }
  ChannelBuffers<double>& inputsDouble() { return in64_; }
  ChannelBuffers<double>& outputsDouble() { return out64_; }

 private:
  friend struct HostCallback;
  explicit PluginHost(const HostOptions& options);
  intptr_t answer(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                  float opt);
  std::string text(int32_t opcode, int32_t index, intptr_t value = 0);
  std::optional<std::string> answeredText(int32_t opcode);
  void sizeBuffers();

  std::unique_ptr<PluginModule> module_;
  AEffect* effect_ = nullptr;
  HostLog log_;
  EventHook eventHook_;
  std::atomic<intptr_t> versionAnswer_;
  std::atomic<float> sampleRate_;
  std::atomic<int32_t> blockSize_;
  const int32_t processLevel_;
  std::atomic<uint64_t> disconnectedInputs_{0};
  std::atomic<uint64_t> disconnectedOutputs_{0};
  std::atomic<int64_t> pinQueries_{0};
  ChannelBuffers<float> in32_, out32_;
  ChannelBuffers<double> in64_, out64_;
};

// A four-character code as text ("Vxa1"); as hexadecimal ("0x00000001")
// when a character is not printable.
std::string fourCharText(int32_t code);
