#include "engine/plugin.h"

#include <cmath>
#include <cstring>

#include "engine/latency.h"
#include "platform/number_text.h"
#include "platform/param_steps.h"
#include "engine/parameter_texts.h"
#include "presets/preset_system_editor.h"

namespace {

constexpr uint32_t kLockWaitMs = 5000;

double smoothingFor(double rate) { return 1.0 - std::exp(-2.0 * M_PI * 30.0 / rate); }

}  // namespace

Plugin::Plugin(audioMasterCallback audioMaster, const Edition& e, EditorFactory makeEditor)
    : CPresetSystemEffect(audioMaster),
      edition(e),
      editorFactory(makeEditor),
      audio(e.delayLineLength, e.maxWindowSize) {
  engineLock = XPlatCreateMutex();
  coefficientLock = XPlatCreateMutex();
  kernelLock = XPlatCreateMutex();
  // Held for the whole construction: another thread asking for it waits
  // until the object is complete.
  bool held = XPlatLockMutex(engineLock, 0);
  construct();
  if (held) XPlatUnlockMutex(engineLock);
}

void Plugin::construct() {
  // Identity.
  setEffectVersion(kEffectVersion);
  setUniqueID(edition.uniqueId);
  setNumInputs(2);
  setNumOutputs(2);
  canProcessReplacing(true);
  canDoubleReplacing(true);

  hostRate = 44100;
  storeRelaxed(hostRateD, 44100.0);
  storeRelaxed(gainSmoothing, smoothingFor(44100.0));
  windowSize = 4096;
  doubleWindowSize = 8192;
  firBlockLength = 8192;
  locateChannel = kChannelLink;
  calcResamplingFIRSSE2();
  storeRelaxed(analyzerWeight[0], 0.5);
  storeRelaxed(analyzerWeight[1], 0.5);

  span = std::make_unique<SPAN>();

  // Starting values: Power ON, QUIL OFF, LR, LinPhase ON, Resolution LOW,
  // PlotRange 0.5, Channel LINK, the analyzer settings, Output 0 dB.
  state[kPower].set(paramLongToCont(1, 2), 1);
  state[kQUIL].set(paramLongToCont(0, 2), 0);
  state[kLRMS].set(paramLongToCont(0, 2), 0);
  state[kLinPhase].set(paramLongToCont(1, 2), 1);
  state[kResolution].set(paramLongToCont(0, 3), 0);
  state[kPlotRange].set(0.5f, 0);
  state[kChannel].set(paramLongToCont(2, 3), 2);
  channel = kChannelLink;
  const int64_t analyzerSteps[] = {0, 0, 2, 0, 1, 0, 0};  // 72..78
  for (int i = 0; i < 7; ++i)
    state[kSPAN + i].set(paramLongToCont(static_cast<int32_t>(analyzerSteps[i]),
                                         parameterStepCount(kSPAN + i)),
                         analyzerSteps[i]);
  state[kSolo].set(0.0f, 0);
  soloMask = 0;
  state[kAutoZoom].set(paramLongToCont(0, 2), 0);
  state[kSPANDrive].set(1.0f / 3.0f, 0);
  state[kSPANWidth].set(paramLongToCont(0, 16), 0);
  state[kSPANFilter].set(paramLongToCont(1, 16), 1);
  state[kListen].set(paramLongToCont(0, 3), 0);
  locatedBand = -1;
  state[kOutput].set(0.5f, 0);
  storeRelaxed(targetGain, 1.0);

  twiddles.select(twiddleGroupFor(static_cast<float>(calcInternalSampleRate())));

  const DesignBatch batch(*this);
  // Every band starts switched off at 20 kHz, Q value 0.5 and 0 dB.
  for (int b = 0; b < kNumBands; ++b) {
    for (int set = 0; set < kNumBandSets; ++set) {
      state[bandIndex(BandField::kType, set, b)].set(paramLongToCont(kFirstBypass, kBandTypeSteps),
                                                     kFirstBypass);
      state[bandIndex(BandField::kFreq, set, b)].set(1.0f, 0);
      state[bandIndex(BandField::kQ, set, b)].set(0.5f, 0);
      state[bandIndex(BandField::kGain, set, b)].set(0.5f, 0);
      bandType[set][b] = kFirstBypass;
      storeRelaxed(bandFreqHz[set][b], 20000.0);
      storeRelaxed(bandQ[set][b], 0.5);
      storeRelaxed(bandGainDb[set][b], 0.0);
    }
    calcFLTSSE2(b);
  }

  suspend();
  loadPrefs();
  reportDelay();
  huntingQ = 0.5f;
  huntingGain = 0.5f;
  designLocate(-1);
  if (editorFactory) setEditor(editorFactory(this));
  CPresetSystemEffect::loadDefaults();
  setPresetNo(0);
}

Plugin::~Plugin() {
  bool held = XPlatLockMutex(engineLock, 0);
  if (held) XPlatUnlockMutex(engineLock);
  XPlatDeleteMutex(engineLock);
  XPlatDeleteMutex(coefficientLock);
  XPlatDeleteMutex(kernelLock);
}

bool Plugin::getEffectName(char* name) {
  copyText(name, kVstMaxEffectNameLen, edition.effectName);
  return true;
}

bool Plugin::getVendorString(char* text) {
  copyText(text, kVstMaxVendorStrLen, kVendorString);
  return true;
}

bool Plugin::getProductString(char* text) {
  copyText(text, kVstMaxProductStrLen, edition.productString);
  return true;
}

VstInt32 Plugin::canDo(char* text) {
  return text && std::strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : 0;
}

bool Plugin::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) {
  if (!input || !output) return false;
  inputChannels = input->numChannels;
  outputChannels = output->numChannels;
  if (CPresetSystemEditor* e = presetEditor()) e->setMono(isMono());
  return false;
}

bool Plugin::isMono() const { return inputChannels == 1 && outputChannels == 1; }

double Plugin::calcInternalSampleRate() const {
  return internalSampleRate(loadRelaxed(hostRateD), state[kQUIL].s() != 0,
                            state[kLinPhase].s() != 0);
}

void Plugin::getTwiddle(float rate) { twiddles.select(twiddleGroupFor(rate)); }

LatencyInputs Plugin::latencyInputs() const {
  return LatencyInputs{loadRelaxed(hostRateD),
                       windowSize.load(std::memory_order_relaxed),
                       firBlockLength.load(std::memory_order_relaxed),
                       state[kPower].s() != 0,
                       state[kLinPhase].s() != 0,
                       state[kQUIL].s() != 0,
                       latencyMode.load(std::memory_order_relaxed)};
}

void Plugin::calcProcessLatency(int64_t* reported, int64_t* actual, int64_t* padding) const {
  LatencyFigures f = computeLatency(edition, latencyInputs());
  if (reported) *reported = f.reported;
  if (actual) *actual = f.actual;
  if (padding) *padding = f.padding;
}

void Plugin::reportDelay() {
  setInitialDelay(static_cast<VstInt32>(initialDelayFor(edition, latencyInputs())));
}

void Plugin::getLatency(char* text) const {
  if (!text) return;
  const LatencyInputs in = latencyInputs();
  const int64_t reported = computeLatency(edition, in).reported;
  const float scaled = static_cast<float>(reported) * 1000.0f;
  const double ms = static_cast<double>(scaled) / in.hostRate;
  std::string out;
  if (edition.latencyTextShowsState) {
    bool compensated = in.mode == 2 || (in.mode == 1 && !in.linPhase);
    out = std::string("(") + (compensated ? "compensated" : "not compensated") + ") ";
  }
  out += std::to_string(reported) + " samples (" + formatFixed(ms, 2) + " ms)";
  copyText(text, kLatencyTextSize, out);
}

int64_t Plugin::getLatencySettings() const { return latencyMode.load(); }

void Plugin::setLatencySettings(int64_t mode) {
  latencyMode = (mode >= 0 && mode <= 2) ? static_cast<int32_t>(mode) : 2;
}

void Plugin::setSampleRate(float rate) {
  XPlatMutexLock lock(engineLock, kLockWaitMs);
  if (!lock) return;
  AudioEffect::setSampleRate(rate);
  int64_t fs = std::isfinite(rate) ? static_cast<int64_t>(rate) : 0;
  if (fs < 5000 || fs > 200000) fs = 44100;
  if (fs != hostRate.load()) {
    hostRate = fs;
    storeRelaxed(hostRateD, static_cast<double>(fs));
    getTwiddle(static_cast<float>(calcInternalSampleRate()));
    storeRelaxed(gainSmoothing, smoothingFor(static_cast<double>(fs)));
    designAllBands();
  }
  reportDelay();
  analyzerSetSampleRate(rate);
}

void Plugin::setBlockSize(VstInt32 size) {
  XPlatMutexLock lock(engineLock, kLockWaitMs);
  if (!lock) return;
  AudioEffect::setBlockSize(size);
  firBlockLength = blockLengthOnBlockSize(hostRate.load(), std::max<VstInt32>(size, 0),
                                          state[kQUIL].s(), windowSize.load());
  suspend();
  reportDelay();
  republishKernel();  // the frames' new block length
}

void Plugin::updateWindowAndBlock() {
  const int64_t n = windowSizeFor(edition, state[kQUIL].s(), state[kResolution].s());
  windowSize = n;
  doubleWindowSize = 2 * n;
  firBlockLength = blockLengthOnParameter(hostRate.load(), std::max<VstInt32>(blockSize, 0),
                                          state[kQUIL].s(), n);
}

void Plugin::suspend() {
  XPlatMutexLock lock(engineLock, kLockWaitMs);
  if (!lock) return;
  meterLevel[0] = 0.0f;
  meterLevel[1] = 0.0f;
  // The audio thread applies this with the flush, at the start of its next call.
  storeRelaxed(gainAtSuspend, loadRelaxed(targetGain));
  flush();
}
