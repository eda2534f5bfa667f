// The effect the host creates: the VST 2.4 effect over the equalizer engine
// core that every edition shares.  The core keeps the parameter model, the
// band design sequence, the response curves, the locate filter, the
// analyzer, the meters and the member frame; the edition's parts (named by
// its descriptor) design the bands, make the overall response and run the
// processing members.
//
// Threads.  Host threads set parameters, rate and block size; the editor's
// thread makes band edits; the audio thread runs the processing members and
// plays automation (setParameter right before a process call).  Whatever
// the caller, a change stores its values and asks the effect's design
// thread (DesignWorker) for the designs it needs: band designs, curves,
// auto-zoom and kernel builds run there, coalesced, and reach the audio
// thread as one unit through a lock-free hand-over it picks up at the start
// of a call.  The curves reach the editor the same way: the plot reads a
// copy the editor's thread refreshes from the newest set at each idle step.
// No setter waits on another thread's work; suspend, resume,
// setSampleRate, setBlockSize and setChunk return with every design done,
// and so does each process call while the host renders offline.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/analyzer/span_analyzer.h"
#include "engine/curve_handover.h"
#include "engine/design_worker.h"
#include "engine/edition.h"
#include "engine/engine_locks.h"
#include "engine/engine_parts.h"
#include "engine/locator.h"
#include "engine/member_frame.h"
#include "engine/meters.h"
#include "engine/parameter_model.h"
#include "engine/resampler_taps.h"
#include "engine/twiddles.h"
#include "platform/preferences.h"
#include "presets/preset_system_effect.h"

class CPresetSystemEditor;

class Plugin : public CPresetSystemEffect {
 public:
  using EditorFactory = CPresetSystemEditor* (*)(Plugin* effect);

  Plugin(audioMasterCallback audioMaster, const Edition& edition,
         EditorFactory makeEditor = nullptr);
  ~Plugin() override;

  // --- host calls -----------------------------------------------------------
  void suspend() override;
  void resume() override;
  void setSampleRate(float rate) override;
  void setBlockSize(VstInt32 size) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override;
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;
  bool canParameterBeAutomated(VstInt32 index) override;
  bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
  bool setSpeakerArrangement(VstSpeakerArrangement* input,
                             VstSpeakerArrangement* output) override;
  bool setProcessPrecision(VstInt32 /*precision*/) override { return true; }
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override { return kVendorVersion; }
  VstInt32 canDo(char* text) override;
  VstInt32 getPlugCategory() override { return kPlugCategMastering; }

  // Returns once the bank's designs are done; the host then holds (reads)
  // every value the bank left.
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;

  // --- preset system ----------------------------------------------------------
  void setPresetNo(int64_t n) override;
  // A program's value goes into the engine alone: neither back into the
  // store nor across to the other band set.
  void applyProgramValue(VstInt32 index, float value) override { applyValue(index, value, true); }
  // With AutoZoom on a design pass sets PlotRange for the program.
  void settleProgram() override { waitForDesigns(); }
  bool isDummy(VstInt32 index) const override {
    return static_cast<uint32_t>(index) >= kFirstDummy;
  }
  bool isDummyOld(VstInt32 index) const override {
    return static_cast<uint32_t>(index) >= kFirstOldDummy;
  }
  const char* preferencesDomain() const override { return edition.bundleId; }

  // --- editor -----------------------------------------------------------------
  bool isMono() const;
  static constexpr size_t kLatencyTextSize = 64;
  // "(compensated) 24638 samples (558.68 ms)" for the info page.
  void getLatency(char* text) const;
  int64_t getLatencySettings() const;
  // Stores the latency compensation mode (0, 1 or 2; anything else is 2);
  // a host whose delay figure this changes is told at once.
  void setLatencySettings(int64_t mode);
  // The analyzer's 31 band levels in dB (nothing without an analyzer).
  void getSPAN(float* levels) const {
    if (span && levels) span->getBins(levels);
  }
  void getMeters(float* first, float* second) const { meters.get(first, second); }
  void resetMeters() { meters.reset(); }
  // The overall response curves of the first and second set (453 floats),
  // and per set an array of the eight band curves: the display copy, which
  // changes only in refreshResponseCurves().
  void getResponsePt(float** first, float** second);
  void getBandResponsePts(float*** first, float*** second);
  // UI thread, before the plot draws: the display copy from the newest
  // curves the design thread made; answers whether new ones arrived since
  // the last call.
  bool refreshResponseCurves() { return curves.refreshDisplay(); }
  // Sets PlotRange to frame the curves: with AutoZoom on at once, to the
  // zoom the design thread published with them; else once it has made it
  // (nothing while a program is being applied).
  void calcAutoZoom();
  // Stores the latency compensation mode and the display settings as the
  // edition's preferences; false when they could not be written.
  bool storeDefaults();

  // Reported latency, actual latency and padding of the current path.
  void calcProcessLatency(int64_t* reported, int64_t* actual, int64_t* padding) const;

  // Band edits from the editor: write the band set(s) of the channel view and
  // the current program, design the band once and tell the host.
  void freqChanged(long band, float value);
  void gainChanged(long band, float value);
  void qChanged(long band, float value);
  // Copies the shown band set onto the other when the view becomes LINK.
  void setLink();

  // Locate filter: while a band is located (0..7; −1 for none) the output
  // is the host input through a band-pass at that band's frequency.  The
  // filter is designed before a newly located band takes effect.
  void locateFreq(int band) { locator.locateFreq(band); }
  void setHuntingQ(float q) { locator.setHuntingQ(q); }        // 0..1: Q 4.47 to 20
  void setHuntingGain(float g) { locator.setHuntingGain(g); }  // 0..1: peak 0 dB to +24.08 dB
  float getHuntingQ() const { return locator.huntingQ(); }
  float getHuntingGain() const { return locator.huntingGain(); }
  int32_t getLocatedBand() const { return locator.locatedBand(); }

  // --- engine state other modules and tests read ----------------------------
  const Edition& editionInfo() const { return edition; }
  int64_t getHostRate() const { return params.hostRate.load(std::memory_order_relaxed); }
  double getTargetGain() const { return loadRelaxed(params.targetGain); }
  int64_t getChannel() const { return params.channel.load(std::memory_order_relaxed); }
  int32_t getSoloMask() const { return params.soloMask.load(std::memory_order_relaxed); }
  int32_t getLocateChannel() const { return params.locateChannel.load(std::memory_order_relaxed); }
  void getAnalyzerWeights(double* first, double* second) const {
    *first = loadRelaxed(params.analyzerWeight[0]);
    *second = loadRelaxed(params.analyzerWeight[1]);
  }
  int64_t parameterStep(VstInt32 index) const { return params.parameterStep(index); }
  int64_t bandTypeStep(int set, int band) const { return params.bands.type[set][band].load(); }
  double bandFrequency(int set, int band) const { return loadRelaxed(params.bands.freqHz[set][band]); }
  double bandQValue(int set, int band) const { return loadRelaxed(params.bands.q[set][band]); }
  double bandGain(int set, int band) const { return loadRelaxed(params.bands.gainDb[set][band]); }
  int currentTwiddleGroup() const { return twiddles.currentIndex(); }
  int64_t getWindowSize() const { return params.windowSize.load(std::memory_order_relaxed); }
  int64_t getFirBlockLength() const { return params.blockLength.load(std::memory_order_relaxed); }
  // The 18 response curves in dB the design thread made and handed over
  // last (its own set): read them once waitForDesigns() returned, while no
  // design is asked for.
  const ResponseCurves& responseCurves() const { return curves.working(); }
  // Returns once every design asked for before the call is done and handed
  // over (never from the design thread itself).
  void waitForDesigns() const { designs.wait(); }
  // The edition's parts: its designer, response and processing members.
  EngineParts& engineParts() { return *parts; }

 private:
  void construct();
  // The twiddle set for an internal rate made current.
  void getTwiddle(float rate);
  void applyPathChange(VstInt32 index, int64_t previousStep);
  // setParameter's work, for a program's own value (applyProgramValue) or
  // for any other write.
  void applyValue(VstInt32 index, float value, bool programValue);
  void setBandValue(VstInt32 index, float value, bool programValue);
  // Every program but except (−1: none) takes the value.
  void writeToAllPrograms(VstInt32 index, float value, int64_t except = -1);
  void applyAnalyzerSetting(VstInt32 index, int64_t step);
  void displayText(VstInt32 index, float value, bool probe, char* text);
  // LinPhase or Resolution in an edition without a linear-phase path.
  bool isInertPathParameter(VstInt32 index) const;
  void reportDelay();
  void storeLatencyMode(int64_t mode);
  // The steps of suspend: meters to 0, the audio state flushed and the
  // output gain at its target at the start of the next call.  Asks the
  // design thread, which runs them with the designs it hands over next.
  void flushAudio();
  // Design thread: the flush's own steps; answers the new flush count.
  uint64_t flush();
  // Reads the engine's preferences and applies them (construction only).
  void loadPrefs();
  void editBand(long band, float value, BandField field);

  // Design thread: one pass over the jobs asked for (false when the inputs
  // were in the middle of a change), from inputs read as one whole.
  bool designPass(uint32_t jobs);
  bool readInputs(DesignInputs* in) const;

  // Audio thread.
  void beginAudioCall();
  template <typename Sample>
  void process(Sample** inputs, Sample** outputs, int64_t frames);

  const Edition& edition;
  // The engine's own keys in the edition's preferences.
  Preferences prefs{edition.bundleId};
  EditorFactory editorFactory;
  EngineLocks locks;
  ParameterModel params;
  TwiddleTables twiddles;
  // Made on the design thread, shown from a display copy by the editor.
  CurveHandover curves;
  // Read-only after construction.
  ResamplerTaps resamplerTaps;
  Meters meters;
  std::unique_ptr<SPAN> span = std::make_unique<SPAN>();
  Locator locator{params, locks};
  std::atomic<int32_t> inputChannels{2};
  std::atomic<int32_t> outputChannels{2};
  std::unique_ptr<EngineParts> parts;
  // The zoom that frames the curves of the last pass (while AutoZoom is on).
  std::atomic<float> publishedZoom{1.0f};
  // Design thread: whether the last pass designed the second set from the
  // first (the channel view was LINK).
  bool designedLinked = true;

  // Flushes run by the design thread, and the output gain the audio thread
  // starts from after one.
  uint64_t flushCount = 0;
  std::atomic<double> gainAtSuspend{1.0};
  // Owned by the audio thread.
  FrameState frameState{edition.delayLineLength};
  uint64_t flushesDone = 0;
  MemberFrame frame{*this, params, frameState, meters, span.get()};
  // Started at construction, stopped first at destruction.
  DesignWorker designs;
};
