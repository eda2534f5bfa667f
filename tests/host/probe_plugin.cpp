// A small plug-in for testing hosts: a gain and a delay on two channels,
// with answers to every opcode that tests can predict and a vendor-specific
// channel through which tests make it call its host.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/vst/audioeffect.h"
#include "platform/number_text.h"
#include "tests/host/probe_protocol.h"

namespace {

constexpr int32_t kPrograms = 3;
constexpr const char* kProgramNames[kPrograms] = {"Init", "Bright", "Dark"};

// A gain and delay effect whose handlers record what the host sends them in atomics.
// vendorSpecific both reports that state back and makes the probe call its host. processReplacing
// and processDoubleReplacing share one templated run.
class ProbeEffect : public AudioEffectX {
 public:
  explicit ProbeEffect(audioMasterCallback master) : AudioEffectX(master, kPrograms, kProbeParams) {
    setUniqueID(kProbeUniqueId);
    setNumInputs(2);
    setNumOutputs(2);
    setEffectVersion(kProbeVersion);
    canProcessReplacing();
    canDoubleReplacing();
    programsAreChunks();
    // Each program gets its own name buffer, so a rename changes only the current program.
    for (int32_t i = 0; i < kPrograms; ++i) copyText(names_[i].data(), kVstMaxProgNameLen, kProgramNames[i]);
  }

  void open() override { ++openCount_; }
  // The rate is kept in an atomic so that the kProbeSampleRate query can report it.
  void setSampleRate(float rate) override {
    AudioEffectX::setSampleRate(rate);
    rate_ = rate;
  }
  void setBlockSize(VstInt32 size) override {
    AudioEffectX::setBlockSize(size);
    block_ = size;
  }
  void suspend() override { resumed_ = 0; }
  void resume() override { resumed_ = 1; }
  VstInt32 startProcess() override {
    processing_ = 1;
    return 1;
  }
  VstInt32 stopProcess() override {
    processing_ = 0;
    return 1;
  }
  // Any precision is accepted and stored for the kProbePrecision query.
  bool setProcessPrecision(VstInt32 precision) override {
    precision_ = precision;
    return true;
  }

  void setParameter(VstInt32 index, float value) override {
    // Indices out of range are ignored. A Delay change also updates the initial delay the host
    // reads.
    if (index < 0 || index >= kProbeParams) return;
    params_[static_cast<size_t>(index)] = value;
    if (index == kProbeDelay) setInitialDelay(probeDelayFor(value));
  }
  float getParameter(VstInt32 index) override {
    // Any index out of range reads as 0.
    return index >= 0 && index < kProbeParams ? params_[static_cast<size_t>(index)].load() : 0.0f;
  }
  void getParameterName(VstInt32 index, char* text) override {
    static constexpr const char* kNames[] = {"Gain", "Delay", "Fixed"};
    // Copies at most 8 bytes into the host's buffer.
    if (index >= 0 && index < kProbeParams) copyText(text, 8, kNames[index]);
  }
  void getParameterLabel(VstInt32 index, char* text) override {
    static constexpr const char* kLabels[] = {"x", "smp", ""};
    if (index >= 0 && index < kProbeParams) copyText(text, 8, kLabels[index]);
  }
  void getParameterDisplay(VstInt32 index, char* text) override {
    // Gain is shown with two decimals, so 0.75 reads "0.75". Delay is shown as its sample count.
    if (index == kProbeGain) copyText(text, 8, formatFixed(getParameter(index), 2));
    if (index == kProbeDelay) copyText(text, 8, std::to_string(probeDelayFor(getParameter(index))));
    if (index == kProbeFixed) copyText(text, 8, "fixed");
  }
  bool getParameterProperties(VstInt32 index, VstParameterProperties* p) override {
    if (index != kProbeGain) return false;
    p->flags = kVstParameterUsesFloatStep;
    p->stepFloat = 0.01f;
    p->smallStepFloat = 0.001f;
    p->largeStepFloat = 0.1f;
    copyText(p->label, sizeof p->label, "Gain");
    return true;
  }
  bool canParameterBeAutomated(VstInt32 index) override { return index != kProbeFixed; }
  bool string2parameter(VstInt32 index, char* text) override {
    auto value = parseNumber(text);
    if (!value || index < 0 || index >= kProbeParams) return false;
    // Values are clamped first, so "1.5" sets 1.0. Text that fails to parse, or a bad index,
    // returns false with nothing set.
    setParameter(index, static_cast<float>(std::clamp(*value, 0.0, 1.0)));
    return true;
  }

  void setProgramName(char* name) override {
    // curProgram selects the buffer, and copyText truncates to kVstMaxProgNameLen including the
    // terminator.
    copyText(names_[static_cast<size_t>(curProgram)].data(), kVstMaxProgNameLen, name);
  }
  void getProgramName(char* name) override {
    copyText(name, kVstMaxProgNameLen, names_[static_cast<size_t>(curProgram)].data());
  }
  bool getProgramNameIndexed(VstInt32, VstInt32 index, char* text) override {
    if (index < 0 || index >= kPrograms) return false;
    copyText(text, kVstMaxProgNameLen, names_[static_cast<size_t>(index)].data());
    return true;
  }

  // The chunk handed out is the last one set (per kind), starting with a
  // text of its own.
  VstInt32 getChunk(void** data, bool isPreset) override {
    // The pointer handed out refers to the probe's own vector, and its size is the byte count
    // returned.
    std::lock_guard<std::mutex> guard(chunkMutex_);
    auto& chunk = isPreset ? program_ : bank_;
    *data = chunk.data();
    return static_cast<VstInt32>(chunk.size());
  }
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override {
    std::lock_guard<std::mutex> guard(chunkMutex_);
    const auto* bytes = static_cast<const uint8_t*>(data);
    (isPreset ? program_ : bank_).assign(bytes, bytes + byteSize);
    return 1;
  }

  VstInt32 processEvents(VstEvents* events) override {
    eventCount_ += events->numEvents;
    return 1;
  }
  VstInt32 canDo(char* text) override {
    return std::strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : -1;
  }
  bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override {
    return input->numChannels == 2 && output->numChannels == 2;
  }
  bool getEffectName(char* name) override {
    copyText(name, kVstMaxEffectNameLen, "Probe");
    return true;
  }
  bool getVendorString(char* text) override {
    copyText(text, kVstMaxVendorStrLen, "Velora Tests");
    return true;
  }
  bool getProductString(char* text) override {
    copyText(text, kVstMaxProductStrLen, "Velora Probe");
    return true;
  }
  VstInt32 getVendorVersion() override { return kProbeVendorVersion; }
  VstInt32 getPlugCategory() override { return kPlugCategEffect; }
  VstInt32 getTailSize() override { return kProbeTailSize; }

  // value carries a parameter index or a width, and opt carries a parameter value or a height.
  // Commands the probe does not know answer 0.
  VstIntPtr vendorSpecific(VstInt32 command, VstIntPtr value, void*, float opt) override {
    const auto index = static_cast<VstInt32>(value);
    switch (command) {
      case kProbeGesture:
        beginEdit(index);
        setParameterAutomated(index, opt);
        endEdit(index);
        return 1;
      case kProbeUpdateDisplay: return updateDisplay() ? 1 : 0;
      case kProbeIOChanged: return callHost(audioMasterIOChanged);
      case kProbeSizeWindow: return callHost(audioMasterSizeWindow, index, static_cast<VstIntPtr>(opt));
      case kProbeOpenCount: return openCount_;
      case kProbeSampleRate: return static_cast<VstIntPtr>(rate_.load());
      case kProbeBlockSize: return block_;
      case kProbeResumed: return resumed_;
      case kProbeProcessing: return processing_;
      case kProbePrecision: return precision_;
      case kProbeEventCount: return eventCount_;
      // These two ask the host through its callback instead of returning what the probe stored.
      case kProbeHostSampleRate: return callHost(audioMasterGetSampleRate);
      case kProbeHostBlockSize: return callHost(audioMasterGetBlockSize);
      default: return 0;
    }
  }

  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override {
    run(inputs, outputs, frames);
  }
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override {
    run(inputs, outputs, frames);
  }

 private:
  // Output c = gain times input c delayed.  An unconnected second input is
  // replaced by the first; an unconnected second output is not written.
  template <typename T>
  void run(T** inputs, T** outputs, VstInt32 frames) {
    // Read once per call, so each call makes one query per pin however many frames it has.
    const bool secondIn = isInputConnected(1);
    const bool secondOut = isOutputConnected(1);
    // When Fixed is at 1 or above, the gain is scaled by 1e40. At its starting 0.5 the scale is 1.
    const double overload = params_[kProbeFixed].load() >= 1.0f ? 1e40 : 1.0;
    const double gain = static_cast<double>(params_[kProbeGain].load()) * overload;
    const int32_t delay = probeDelayFor(params_[kProbeDelay].load());
    const T* sources[2] = {inputs[0], secondIn ? inputs[1] : inputs[0]};
    for (VstInt32 f = 0; f < frames; ++f) {
      for (size_t c = 0; c < 2; ++c) {
        auto& line = lines_[c];
        // The sample is written before the read, so a delay of 0 reads it straight back. With a
        // line of 10, position 2 and delay 3, the read index is (2+10-3)%10 = 9.
        line[position_] = static_cast<double>(sources[c][f]);
        const size_t read = (position_ + line.size() - static_cast<size_t>(delay)) % line.size();
        // An unconnected second output is never written, so the caller's values stay in it.
        if (c == 0 || secondOut) outputs[c][f] = static_cast<T>(gain * line[read]);
      }
      // Both channels share one write position, which advances once per frame.
      position_ = (position_ + 1) % lines_[0].size();
    }
  }

  // Starts with gain 1.0, delay 0 and Fixed 0.5. The values are atomic because host threads set
  // them while run reads them.
  std::array<std::atomic<float>, kProbeParams> params_{1.0f, 0.0f, 0.5f};
  std::array<std::array<char, kVstMaxProgNameLen>, kPrograms> names_{};
  // kProbeMaxDelay + 1 slots hold delays up to kProbeMaxDelay. The lines start at zero, so output
  // is silent until the delay has passed.
  std::array<std::array<double, kProbeMaxDelay + 1>, 2> lines_{};
  size_t position_ = 0;
  // Guards bank_ and program_ in getChunk and setChunk.
  std::mutex chunkMutex_;
  std::vector<uint8_t> bank_{'b', 'a', 'n', 'k'};
  std::vector<uint8_t> program_{'p', 'r', 'o', 'g'};
  std::atomic<int> openCount_{0};
  std::atomic<float> rate_{0.0f};
  std::atomic<int> block_{0};
  std::atomic<int> resumed_{0};
  std::atomic<int> processing_{0};
  // Stays -1 until the host sets a precision.
  std::atomic<int> precision_{-1};
  std::atomic<int> eventCount_{0};
};

}  // namespace

// Every call builds a separate ProbeEffect, which is why two loaded instances keep their own
// parameters.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  return new ProbeEffect(audioMaster);
}
