/*
 * Loads a plug-in module, creates its effect through the entry point and wraps the effect's
 * dispatcher and process functions in typed calls. Callbacks from the plug-in pass through
 * HostCallback to answer(), which logs event opcodes and answers queries from atomic settings that
 * any thread may change. Load ends with sizeBuffers() and then open(); startProcessing sets rate
 * and block size before resuming. The destructor closes the effect before the module is released.
 */
#include "host/plugin_host.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/number_text.h"

namespace {

// The plug-in calls back before load() knows its AEffect (the version query
// comes with no effect at all), and the record's user field is set only
// afterwards; until then calls on the loading thread reach the host being
// created through this.
thread_local PluginHost* tLoadingHost = nullptr;

// Sets the thread's loading host for its lifetime and restores the one before, so a nested or
// failing load leaves the thread-local as it was.
class LoadingScope {
 public:
  explicit LoadingScope(PluginHost* host) : previous_(tLoadingHost) { tLoadingHost = host; }
  ~LoadingScope() { tLoadingHost = previous_; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  PluginHost* previous_;
};

// Hosts hand out text buffers far larger than the documented sizes.
constexpr size_t kTextCapacity = 256;

// More channels than this are taken for a damaged record.
constexpr int32_t kMaxChannels = 64;

constexpr const char* kHostVendor = "Velora";
constexpr const char* kHostProduct = "velora-host";

// The callback opcodes the host keeps a record of.
std::optional<HostEventKind> recordedEvent(int32_t opcode) {
  // Only these six opcodes are logged; every other opcode falls through to the switch in answer().
  switch (opcode) {
    case audioMasterAutomate: return HostEventKind::kAutomate;
    case audioMasterBeginEdit: return HostEventKind::kBeginEdit;
    case audioMasterEndEdit: return HostEventKind::kEndEdit;
    case audioMasterUpdateDisplay: return HostEventKind::kUpdateDisplay;
    case audioMasterIOChanged: return HostEventKind::kIOChanged;
    case audioMasterSizeWindow: return HostEventKind::kSizeWindow;
    default: return std::nullopt;
  }
}

// Callers may pass no error string, in which case the message is dropped.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// The plug-in receives this static function as its callback; it finds the host through the
// effect's user field, or during load through the thread-local.
struct HostCallback {
  static VstIntPtr call(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                        void* ptr, float opt) {
    PluginHost* host = effect && effect->user ? static_cast<PluginHost*>(effect->user)
                                              : tLoadingHost;
    // With no host known, only the version query gets a real answer; everything else answers 0.
    if (!host) return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(effect, opcode, index, value, ptr, opt);
  }
};

// A block size below 1 is raised to 1, so the host's buffers always hold at least one frame.
PluginHost::PluginHost(const HostOptions& options)
    : versionAnswer_(options.versionAnswer),
      sampleRate_(options.sampleRate),
      blockSize_(std::max(options.blockSize, 1)),
      processLevel_(options.processLevel) {}

std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, const HostOptions& options,
                                             std::string* error) {
  std::unique_ptr<PluginHost> host(new PluginHost(options));
  host->module_ = PluginModule::open(path, error, options.keepModuleMapped);
  if (!host->module_) return nullptr;
  AEffect* effect = nullptr;
  {
    // The scope ends as soon as the entry returns; later callbacks, and ones from other threads,
    // find the host through effect->user instead.
    LoadingScope scope(host.get());
    effect = host->module_->entry()(&HostCallback::call);
  }
  if (!effect) {
    setError(error, path + ": the plug-in created no effect (host version answered: " +
                        std::to_string(options.versionAnswer) + ")");
    return nullptr;
  }
  // effect_ is not set on this path, so the destructor never dispatches effClose on a record that
  // failed the check.
  if (effect->magic != kEffectMagic || !effect->dispatcher) {
    // Not a record we can close safely; leaving it is better than a crash.
    setError(error, path + ": the entry returned no VST effect record");
    return nullptr;
  }
  // From here effect_ is set, so any early return below still closes the effect when the host is
  // destroyed.
  effect->user = host.get();
  host->effect_ = effect;
  // Channel counts are bounded before sizeBuffers allocates arrays from them.
  if (effect->numInputs < 0 || effect->numInputs > kMaxChannels || effect->numOutputs < 0 ||
      effect->numOutputs > kMaxChannels) {
    setError(error, path + ": the effect reports " + std::to_string(effect->numInputs) +
                        " inputs and " + std::to_string(effect->numOutputs) + " outputs");
    return nullptr;  // the destructor closes the effect
  }
  // Buffers are sized from the current block size before effOpen, so the pointer-less process
  // calls have arrays from the start.
  host->sizeBuffers();
  host->open();
  return host;
}

// unload dispatches effClose while the module is still held, and only then releases it.
PluginHost::~PluginHost() { unload(); }

void PluginHost::close() {
  if (effect_) {
    dispatch(effClose);
    // Clearing effect_ makes later dispatches answer 0 and a second close do nothing.
    effect_ = nullptr;
  }
}

void PluginHost::unload() {
  close();
  module_.reset();
}

int32_t PluginHost::initialDelay() const {
  if (!effect_) return 0;
  // The plug-in may change this plain field from another thread; atomic_ref reads it without a
  // lock.
  return std::atomic_ref<int32_t>(effect_->initialDelay).load(std::memory_order_relaxed);
}

intptr_t PluginHost::answer(AEffect* /*effect*/, int32_t opcode, int32_t index, intptr_t value,
                            void* ptr, float opt) {
  // Logged events also go to the hook, when one is set, in the same order; automate answers 0 and
  // the other logged opcodes 1.
  if (auto kind = recordedEvent(opcode)) {
    const HostEvent event{*kind, index, value, opt};
    log_.add(event);
    if (eventHook_) eventHook_(event);
    return *kind == HostEventKind::kAutomate ? 0 : 1;
  }
  switch (opcode) {
    case audioMasterVersion:
      return versionAnswer_.load();
    case audioMasterPinConnected:
      ++pinQueries_;
      // A nonzero value asks about an output pin; the answer is inverted, 0 meaning connected and
      // 1 not.
      return isPinConnected(value ? PinDirection::kOutput : PinDirection::kInput, index) ? 0 : 1;
    case audioMasterGetSampleRate:
      // The rate is truncated to whole hertz: 44100.7 answers 44100.
      return static_cast<intptr_t>(sampleRate_.load());
    case audioMasterGetBlockSize:
      return blockSize_.load();
    case audioMasterGetCurrentProcessLevel:
      return processLevel_;
    case audioMasterGetVendorString:
      if (ptr) copyText(static_cast<char*>(ptr), kVstMaxVendorStrLen, kHostVendor);
      return ptr ? 1 : 0;
    case audioMasterGetProductString:
      if (ptr) copyText(static_cast<char*>(ptr), kVstMaxProductStrLen, kHostProduct);
      return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
      return 1;
    case audioMasterCanDo:
      // Only "sizeWindow" is claimed; any other query, and a null string, answers 0.
      return ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 ? 1 : 0;
    default:
      return 0;
  }
}

void PluginHost::setPinConnected(PinDirection direction, int32_t pin, bool connected) {
  // Pins outside 0..63 have no bit in the 64-bit masks: setting them is ignored and isPinConnected
  // reports them as not connected.
  if (pin < 0 || pin > 63) return;
  // The masks hold disconnected pins, so with both at zero every pin counts as connected.
  auto& mask = direction == PinDirection::kInput ? disconnectedInputs_ : disconnectedOutputs_;
  const uint64_t bit = uint64_t{1} << pin;
  if (connected)
    mask.fetch_and(~bit);
  else
    mask.fetch_or(bit);
}

bool PluginHost::isPinConnected(PinDirection direction, int32_t pin) const {
  if (pin < 0 || pin > 63) return false;
  const auto& mask = direction == PinDirection::kInput ? disconnectedInputs_ : disconnectedOutputs_;
  return (mask.load() & (uint64_t{1} << pin)) == 0;
}

intptr_t PluginHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float opt) {
  // With no effect every dispatch answers 0, which callers read as no answer or failure.
  return effect_ ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

std::string PluginHost::text(int32_t opcode, int32_t index, intptr_t value) {
  char buffer[kTextCapacity] = {};
  dispatch(opcode, index, value, buffer);
  // The last byte is forced to a terminator whatever the plug-in wrote, so the string stops within
  // kTextCapacity bytes.
  buffer[kTextCapacity - 1] = 0;
  return buffer;
}

std::optional<std::string> PluginHost::answeredText(int32_t opcode) {
  char buffer[kTextCapacity] = {};
  // A zero return counts as no answer even if the plug-in wrote text into the buffer.
  if (dispatch(opcode, 0, 0, buffer) == 0) return std::nullopt;
  buffer[kTextCapacity - 1] = 0;
  return std::string(buffer);
}

void PluginHost::open() { dispatch(effOpen); }
void PluginHost::setProgram(int32_t program) { dispatch(effSetProgram, 0, program); }
int32_t PluginHost::getProgram() { return static_cast<int32_t>(dispatch(effGetProgram)); }

void PluginHost::setProgramName(const std::string& name) {
  char buffer[kTextCapacity] = {};
  // The name is cut to kVstMaxProgNameLen inside a buffer much larger than that.
  copyText(buffer, kVstMaxProgNameLen, name);
  dispatch(effSetProgramName, 0, 0, buffer);
}

std::string PluginHost::getProgramName() { return text(effGetProgramName, 0); }

std::optional<std::string> PluginHost::getProgramNameIndexed(int32_t program, int32_t category) {
  char buffer[kTextCapacity] = {};
  if (dispatch(effGetProgramNameIndexed, program, category, buffer) == 0) return std::nullopt;
  buffer[kTextCapacity - 1] = 0;
  return std::string(buffer);
}

bool PluginHost::beginSetProgram() { return dispatch(effBeginSetProgram) != 0; }
bool PluginHost::endSetProgram() { return dispatch(effEndSetProgram) != 0; }

std::string PluginHost::getParameterName(int32_t index) { return text(effGetParamName, index); }
std::string PluginHost::getParameterLabel(int32_t index) { return text(effGetParamLabel, index); }
std::string PluginHost::getParameterDisplay(int32_t index) {
  return text(effGetParamDisplay, index);
}

std::optional<VstParameterProperties> PluginHost::getParameterProperties(int32_t index) {
  VstParameterProperties properties{};
  if (dispatch(effGetParameterProperties, index, 0, &properties) == 0) return std::nullopt;
  return properties;
}

bool PluginHost::canBeAutomated(int32_t index) { return dispatch(effCanBeAutomated, index) != 0; }

bool PluginHost::string2Parameter(int32_t index, const std::string& value) {
  // The plug-in gets a terminated, writable copy rather than the string's own storage.
  std::vector<char> buffer(value.begin(), value.end());
  buffer.push_back('\0');
  return dispatch(effString2Parameter, index, 0, buffer.data()) != 0;
}

void PluginHost::setParameter(int32_t index, float value) {
  if (effect_ && effect_->setParameter) effect_->setParameter(effect_, index, value);
}

float PluginHost::getParameter(int32_t index) {
  return effect_ && effect_->getParameter ? effect_->getParameter(effect_, index) : 0.0f;
}

void PluginHost::setSampleRate(float rate) {
  sampleRate_.store(rate);
  dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void PluginHost::setBlockSize(int32_t frames) {
  // The stored size is raised to at least 1 and the buffers resized before the plug-in is told;
  // the plug-in is passed frames as given.
  blockSize_.store(std::max(frames, 1));
  sizeBuffers();
  dispatch(effSetBlockSize, 0, frames);
}

// effMainsChanged with value 0 suspends the effect and with 1 resumes it.
void PluginHost::suspend() { dispatch(effMainsChanged, 0, 0); }
void PluginHost::resume() { dispatch(effMainsChanged, 0, 1); }
intptr_t PluginHost::startProcess() { return dispatch(effStartProcess); }
intptr_t PluginHost::stopProcess() { return dispatch(effStopProcess); }

bool PluginHost::setProcessPrecision(int32_t precision) {
  return dispatch(effSetProcessPrecision, 0, precision) != 0;
}

// Rate and block size are set while the effect is still suspended, then it resumes and processing
// starts; stopProcessing undoes this in reverse order.
void PluginHost::startProcessing(float rate, int32_t blockSize) {
  setSampleRate(rate);
  setBlockSize(blockSize);
  resume();
  startProcess();
}

void PluginHost::stopProcessing() {
  stopProcess();
  suspend();
}

std::optional<ERect> PluginHost::editGetRect() {
  ERect* rect = nullptr;
  // The plug-in answers with a pointer to its own rectangle, which is copied out so the pointer
  // need not stay valid.
  if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) return std::nullopt;
  return *rect;
}

bool PluginHost::editOpen(void* parentWindow) {
  return dispatch(effEditOpen, 0, 0, parentWindow) != 0;
}
void PluginHost::editIdle() { dispatch(effEditIdle); }
void PluginHost::editClose() { dispatch(effEditClose); }

intptr_t PluginHost::editKeyDown(int32_t character, int32_t virtualKey, float modifiers) {
  return dispatch(effEditKeyDown, character, virtualKey, nullptr, modifiers);
}

intptr_t PluginHost::editKeyUp(int32_t character, int32_t virtualKey, float modifiers) {
  return dispatch(effEditKeyUp, character, virtualKey, nullptr, modifiers);
}

intptr_t PluginHost::setEditKnobMode(int32_t mode) { return dispatch(effSetEditKnobMode, 0, mode); }

std::vector<uint8_t> PluginHost::getChunk(bool program) {
  void* data = nullptr;
  // Index 1 asks for the current program's chunk and 0 for the bank's; the bytes, which the
  // plug-in keeps, are copied out at once.
  intptr_t size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t PluginHost::setChunk(const std::vector<uint8_t>& data, bool program) {
  // The plug-in gets a copy of its own, as from a host's project file.
  std::vector<uint8_t> copy(data);
  // An empty chunk is passed as a null pointer with size 0.
  return dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(copy.size()),
                  copy.empty() ? nullptr : copy.data());
}

intptr_t PluginHost::processEvents(const std::vector<VstEvent>& events) {
  // VstEvents ends in an array of numEvents pointers, however many that is.
  std::vector<VstEvent> copies(events);
  // The block always holds at least two pointer slots, even for zero or one event; the events and
  // the list live only until this call returns.
  const size_t pointers = std::max<size_t>(copies.size(), 2);
  const size_t bytes = offsetof(VstEvents, events) + pointers * sizeof(VstEvent*);
  static_assert(alignof(VstEvents) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  auto block = std::make_unique<std::byte[]>(bytes);
  // The header is constructed zeroed in the zero-filled block, and the slots after it point into
  // the copies.
  auto* list = new (block.get()) VstEvents{};
  list->numEvents = static_cast<VstInt32>(copies.size());
  auto** slots = reinterpret_cast<VstEvent**>(block.get() + offsetof(VstEvents, events));
  for (size_t i = 0; i < copies.size(); ++i) slots[i] = &copies[i];
  return dispatch(effProcessEvents, 0, 0, list);
}

intptr_t PluginHost::canDo(const std::string& what) {
  std::vector<char> buffer(what.begin(), what.end());
  buffer.push_back('\0');
  return dispatch(effCanDo, 0, 0, buffer.data());
}

bool PluginHost::setSpeakerArrangement(VstSpeakerArrangement& input,
                                       VstSpeakerArrangement& output) {
  // The input arrangement goes by address in the value argument and the output in ptr.
  return dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&input), &output) != 0;
}

bool PluginHost::getSpeakerArrangement(VstSpeakerArrangement** input,
                                       VstSpeakerArrangement** output) {
  return dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(input), output) != 0;
}

intptr_t PluginHost::getInputProperties(int32_t pin) {
  // A scratch buffer for the plug-in's answer; only the return value is passed on.
  char properties[kTextCapacity] = {};
  return dispatch(effGetInputProperties, pin, 0, properties);
}

intptr_t PluginHost::getOutputProperties(int32_t pin) {
  char properties[kTextCapacity] = {};
  return dispatch(effGetOutputProperties, pin, 0, properties);
}

bool PluginHost::setBypass(bool bypass) { return dispatch(effSetBypass, 0, bypass ? 1 : 0) != 0; }

intptr_t PluginHost::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
  return dispatch(effVendorSpecific, index, value, ptr, opt);
}

std::optional<std::string> PluginHost::getEffectName() { return answeredText(effGetEffectName); }
std::optional<std::string> PluginHost::getVendorString() {
  return answeredText(effGetVendorString);
}
std::optional<std::string> PluginHost::getProductString() {
  return answeredText(effGetProductString);
}

int32_t PluginHost::getVendorVersion() {
  return static_cast<int32_t>(dispatch(effGetVendorVersion));
}
int32_t PluginHost::getVstVersion() { return static_cast<int32_t>(dispatch(effGetVstVersion)); }
int32_t PluginHost::getPlugCategory() { return static_cast<int32_t>(dispatch(effGetPlugCategory)); }
int32_t PluginHost::getTailSize() { return static_cast<int32_t>(dispatch(effGetTailSize)); }
int32_t PluginHost::getNumMidiInputChannels() {
  return static_cast<int32_t>(dispatch(effGetNumMidiInputChannels));
}
int32_t PluginHost::getNumMidiOutputChannels() {
  return static_cast<int32_t>(dispatch(effGetNumMidiOutputChannels));
}

bool PluginHost::process(float** inputs, float** outputs, int32_t frames) {
  // Processing needs both the function pointer and its flag; negative frame counts are refused.
  if (!effect_ || !effect_->processReplacing || !hasFlag(effFlagsCanReplacing) || frames < 0)
    return false;
  effect_->processReplacing(effect_, inputs, outputs, frames);
  return true;
}

bool PluginHost::processDouble(double** inputs, double** outputs, int32_t frames) {
  if (!effect_ || !effect_->processDoubleReplacing || !hasFlag(effFlagsCanDoubleReplacing) ||
      frames < 0)
    return false;
  effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
  return true;
}

bool PluginHost::process(int32_t frames) {
  // The pointer-less forms run on the host's own buffers, sized for the block size; more frames
  // than they hold are refused.
  if (frames > in32_.frames()) return false;
  return process(in32_.pointers(), out32_.pointers(), frames);
}

bool PluginHost::processDouble(int32_t frames) {
  if (frames > in64_.frames()) return false;
  return processDouble(in64_.pointers(), out64_.pointers(), frames);
}

// Does nothing until load has set effect_; load and every block size change call it.
void PluginHost::sizeBuffers() {
  if (!effect_) return;
  const int32_t frames = blockSize_.load();
  const int32_t ins = effect_->numInputs;
  const int32_t outs = effect_->numOutputs;
  in32_.resize(ins, frames);
  out32_.resize(outs, frames);
  in64_.resize(ins, frames);
  out64_.resize(outs, frames);
}

// Four printable bytes come out as text, most significant first, so 0x41424344 gives "ABCD"; if
// any byte is unprintable the whole code comes out as eight hex digits, so 1 gives "0x00000001".
std::string fourCharText(int32_t code) {
  const auto bits = static_cast<uint32_t>(code);
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((bits >> shift) & 0xff);
    if (c < 0x20 || c > 0x7e) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      std::string hex = "0x";
      for (int s = 28; s >= 0; s -= 4) hex.push_back(kDigits[(bits >> s) & 0xf]);
      return hex;
    }
    text.push_back(c);
  }
  return text;
}
