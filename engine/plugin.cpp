#include "engine/plugin.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/number_text.h"
#include "platform/param_steps.h"
#include "engine/parameter_texts.h"
#include "presets/preset_system_editor.h"

Plugin::Plugin(audioMasterCallback audioMaster, const Edition& e, EditorFactory makeEditor)
    : CPresetSystemEffect(audioMaster), edition(e), editorFactory(makeEditor) {
  // Held for the whole construction: another thread asking for it waits
  // until the object is complete.
  const HeldLocks held = locks.takeWithoutLimit(kEngineLock);
  construct();
}

void Plugin::construct() {
  // Identity.
  setEffectVersion(kEffectVersion);
  setUniqueID(edition.uniqueId);
  setNumInputs(2);
  setNumOutputs(2);
  canProcessReplacing(true);
  canDoubleReplacing(true);

  params.setHostRate(44100);
  params.locateChannel = kChannelLink;
  resamplerTaps.fill();  // calcResamplingFIRSSE2
  parts = edition.makeParts(
      EngineCore{edition, *this, params, twiddles, curves.working(), resamplerTaps});
  designs.start([this](uint32_t jobs) { return designPass(jobs); });

  // Starting values: Power ON, QUIL OFF, LR, LinPhase ON, Resolution LOW,
  // PlotRange 0.5, Channel LINK, the analyzer settings, Output 0 dB.
  ParamState* state = params.state;
  state[kPower].set(paramLongToCont(1, 2), 1);
  state[kQUIL].set(paramLongToCont(0, 2), 0);
  state[kLRMS].set(paramLongToCont(0, 2), 0);
  state[kLinPhase].set(paramLongToCont(1, 2), 1);
  state[kResolution].set(paramLongToCont(0, 3), 0);
  state[kPlotRange].set(0.5f, 0);
  state[kChannel].set(paramLongToCont(2, 3), 2);
  params.channel = kChannelLink;
  const int64_t analyzerSteps[] = {0, 0, 2, 0, 1, 0, 0};  // SPAN..SPANResp
  for (int i = 0; i < 7; ++i)
    state[kSPAN + i].set(paramLongToCont(static_cast<int32_t>(analyzerSteps[i]),
                                         parameterStepCount(kSPAN + i)),
                         analyzerSteps[i]);
  state[kSolo].set(0.0f, 0);
  params.soloMask = 0;
  state[kAutoZoom].set(paramLongToCont(0, 2), 0);
  state[kSPANDrive].set(1.0f / 3.0f, 0);
  state[kSPANWidth].set(paramLongToCont(0, 16), 0);
  state[kSPANFilter].set(paramLongToCont(1, 16), 1);
  state[kListen].set(paramLongToCont(0, 3), 0);
  state[kOutput].set(0.5f, 0);
  storeRelaxed(params.targetGain, 1.0);

  // Every band starts switched off at 20 kHz, Q value 0.5 and 0 dB.
  for (int b = 0; b < kNumBands; ++b) {
    for (int set = 0; set < kNumBandSets; ++set) {
      state[bandIndex(BandField::kType, set, b)].set(paramLongToCont(kFirstBypass, kBandTypeSteps),
                                                     kFirstBypass);
      state[bandIndex(BandField::kFreq, set, b)].set(1.0f, 0);
      state[bandIndex(BandField::kQ, set, b)].set(0.5f, 0);
      state[bandIndex(BandField::kGain, set, b)].set(0.5f, 0);
      params.bands.store(set, b, BandInputs{kFirstBypass, 20000.0, 0.5, 0.0});
    }
  }
  designs.request(kDesignAllBands);

  flushAudio();
  loadPrefs();
  reportDelay();
  locator.designLocate(-1);
  // No pass runs while the editor comes into being.
  waitForDesigns();
  if (editorFactory) setEditor(editorFactory(this));
  CPresetSystemEffect::loadDefaults();
  setPresetNo(0);
  waitForDesigns();
  noteValuesHeld();
}

Plugin::~Plugin() {
  designs.stop();
  // Waits for whoever still holds the engine lock before anything goes.
  const HeldLocks held = locks.takeWithoutLimit(kEngineLock);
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

void Plugin::getTwiddle(float rate) { twiddles.select(twiddleGroupFor(rate)); }

void Plugin::calcProcessLatency(int64_t* reported, int64_t* actual, int64_t* padding) const {
  const LatencyFigures f = parts->processing().latency();
  if (reported) *reported = f.reported;
  if (actual) *actual = f.actual;
  if (padding) *padding = f.padding;
}

void Plugin::reportDelay() {
  setInitialDelay(static_cast<VstInt32>(parts->processing().initialDelay()));
}

void Plugin::getLatency(char* text) const {
  if (!text) return;
  const int64_t reported = parts->processing().latency().reported;
  const float scaled = static_cast<float>(reported) * 1000.0f;
  const double ms = static_cast<double>(scaled) / params.rate();
  std::string out;
  if (edition.latencyTextShowsState) {
    const int32_t mode = params.latencyMode.load(std::memory_order_relaxed);
    const bool compensated = mode == 2 || (mode == 1 && !params.isOn(kLinPhase));
    out = std::string("(") + (compensated ? "compensated" : "not compensated") + ") ";
  }
  out += std::to_string(reported) + " samples (" + formatFixed(ms, 2) + " ms)";
  copyText(text, kLatencyTextSize, out);
}

int64_t Plugin::getLatencySettings() const { return params.latencyMode.load(); }

void Plugin::storeLatencyMode(int64_t mode) {
  params.latencyMode = (mode >= 0 && mode <= 2) ? static_cast<int32_t>(mode) : 2;
}

void Plugin::setLatencySettings(int64_t mode) {
  storeLatencyMode(mode);
  // Otherwise the host would compensate the old delay until its next rate
  // or block size change.
  const VstInt32 before = getInitialDelay();
  reportDelay();
  if (getInitialDelay() != before) ioChanged();
}

void Plugin::setSampleRate(float rate) {
  {
    const HeldLocks held = locks.take(kEngineLock);
    if (!held) return;
    AudioEffect::setSampleRate(rate);
    int64_t fs = std::isfinite(rate) ? static_cast<int64_t>(rate) : 0;
    if (fs < 5000 || fs > 200000) fs = 44100;
    if (fs != params.hostRate.load()) {
      params.setHostRate(fs);
      designs.request(kDesignAllBands);
    }
    reportDelay();
    if (span) span->setSampleRate(rate);
  }
  waitForDesigns();
}

void Plugin::setBlockSize(VstInt32 size) {
  // No block size: the last valid one (or the starting 1024) stays, and
  // nothing is reported anew.
  if (size <= 0) return;
  {
    const HeldLocks held = locks.take(kEngineLock);
    if (!held) return;
    AudioEffect::setBlockSize(size);
    {
      const DesignWorker::Change change(designs);
      params.blockSize = size;
      if (parts->processing().blockSizeChanged(size)) designs.request(kDesignPublish);
    }
    flushAudio();
    reportDelay();
  }
  waitForDesigns();
}

void Plugin::suspend() {
  flushAudio();
  waitForDesigns();
}

void Plugin::resume() { waitForDesigns(); }

VstInt32 Plugin::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  const VstInt32 taken = CPresetSystemEffect::setChunk(data, byteSize, isPreset);
  waitForDesigns();
  // A host reads the values after a chunk (it is told of none of them):
  // what the bank and the zoom it sets off left, for the next recall in
  // the window to announce only what that changes.
  if (taken == 0) noteValuesHeld();
  return taken;
}

void Plugin::flushAudio() { designs.request(kDesignFlush); }

// On the design thread; the audio thread flushes when the unit that carries
// the new count arrives.
uint64_t Plugin::flush() {
  meters.reset();
  storeRelaxed(gainAtSuspend, loadRelaxed(params.targetGain));
  if (span) span->flush();
  return ++flushCount;
}
