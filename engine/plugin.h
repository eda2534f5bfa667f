// The effect the host creates: VST 2.4 effect and equalizer engine in one.
//
// Threads.  Host threads set parameters, rate and block size; the editor's
// thread makes band edits; the audio thread runs the processing members.
// Configuration work takes the engine lock, then the coefficient lock, then
// the kernel lock, always in that order and each with a 5000 ms wait; work
// whose lock wait runs out is skipped.  The audio thread takes no lock: it
// reads parameters from atomics and picks up coefficient sets, window/block
// changes and flush requests through lock-free hand-overs at the start of a
// call.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/aligned_buffer.h"
#include "engine/audio_state.h"
#include "engine/band_chain.h"
#include "engine/bin_tables.h"
#include "engine/edition.h"
#include "engine/latency.h"
#include "engine/linear_kernel.h"
#include "engine/locate_filter.h"
#include "engine/param_state.h"
#include "engine/parameter_index.h"
#include "platform/preferences.h"
#include "presets/preset_system_effect.h"
#include "engine/resampler_taps.h"
#include "engine/response_curves.h"
#include "dsp/analyzer/span_analyzer.h"
#include "engine/triple_buffer.h"
#include "engine/twiddles.h"
#include "platform/xplat_mutex.h"

class CPresetSystemEditor;
template <typename Sample>
struct FrameSetup;
enum class Resampling : int;

class Plugin : public CPresetSystemEffect {
 public:
  using EditorFactory = CPresetSystemEditor* (*)(Plugin* effect);

  Plugin(audioMasterCallback audioMaster, const Edition& edition,
         EditorFactory makeEditor = nullptr);
  ~Plugin() override;

  // --- host calls -----------------------------------------------------------
  void suspend() override;
  void resume() override {}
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

  // --- preset system ----------------------------------------------------------
  void setPresetNo(int64_t n) override;
  bool isDummy(VstInt32 index) const override { return static_cast<uint32_t>(index) > 84; }
  bool isDummyOld(VstInt32 index) const override { return static_cast<uint32_t>(index) > 71; }
  const char* preferencesDomain() const override { return edition.bundleId; }

  // --- editor -----------------------------------------------------------------
  bool isMono() const;
  static constexpr size_t kLatencyTextSize = 64;
  // "(compensated) 24638 samples (558.68 ms)" for the info page.
  void getLatency(char* text) const;
  int64_t getLatencySettings() const;
  // Stores the latency compensation mode (0, 1 or 2; anything else is 2).
  void setLatencySettings(int64_t mode);
  // The analyzer's 31 band levels in dB (nothing without an analyzer).
  void getSPAN(float* levels) const {
    if (span && levels) span->getBins(levels);
  }
  void getMeters(float* first, float* second) const {
    *first = meterLevel[0].load(std::memory_order_relaxed);
    *second = meterLevel[1].load(std::memory_order_relaxed);
  }
  void resetMeters() {
    meterLevel[0] = 0.0f;
    meterLevel[1] = 0.0f;
  }
  // The overall response curves of the first and second set (453 floats).
  void getResponsePt(float** first, float** second);
  // Per set, an array of the eight band curves.
  void getBandResponsePts(float*** first, float*** second);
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
  virtual void setLink();

  // Locate filter: while a band is located (0..7; −1 for none) the output
  // is the host input through a band-pass at that band's frequency.  The
  // filter is designed before a newly located band takes effect.
  void locateFreq(int band);
  void setHuntingQ(float q);     // 0..1: Q 4.47 to 20
  void setHuntingGain(float g);  // 0..1: peak 0 dB to +24.08 dB
  float getHuntingQ() const { return huntingQ.load(std::memory_order_relaxed); }
  float getHuntingGain() const { return huntingGain.load(std::memory_order_relaxed); }
  int32_t getLocatedBand() const { return locatedBand.load(std::memory_order_relaxed); }

  // --- engine state other modules and tests read ----------------------------
  const Edition& editionInfo() const { return edition; }
  int64_t getHostRate() const { return hostRate.load(std::memory_order_relaxed); }
  double getTargetGain() const { return loadRelaxed(targetGain); }
  int64_t getChannel() const { return channel.load(std::memory_order_relaxed); }
  int32_t getSoloMask() const { return soloMask.load(std::memory_order_relaxed); }
  int32_t getLocateChannel() const { return locateChannel.load(std::memory_order_relaxed); }
  void getAnalyzerWeights(double* first, double* second) const {
    *first = loadRelaxed(analyzerWeight[0]);
    *second = loadRelaxed(analyzerWeight[1]);
  }
  int64_t parameterStep(VstInt32 index) const;
  int64_t bandTypeStep(int set, int band) const { return bandType[set][band].load(); }
  double bandFrequency(int set, int band) const { return loadRelaxed(bandFreqHz[set][band]); }
  double bandQValue(int set, int band) const { return loadRelaxed(bandQ[set][band]); }
  double bandGain(int set, int band) const { return loadRelaxed(bandGainDb[set][band]); }
  int64_t getWindowSize() const { return windowSize.load(std::memory_order_relaxed); }
  const CoefficientTables& coefficients() const { return coef; }
  int currentTwiddleGroup() const { return twiddles.currentIndex(); }
  int64_t getFirBlockLength() const { return firBlockLength.load(std::memory_order_relaxed); }

  // --- linear phase: curves and kernel ---------------------------------------
  // The 18 response curves in dB (written under the coefficient lock).
  const ResponseCurves& responseCurves() const { return curves; }
  // The kernel the last build made, as a scaled spectrum of 2N two-lane
  // values; the audio thread runs copies of it (written under the kernel lock).
  const LinearKernel& builtKernel() const { return kernelMaster; }

 protected:
  // Designs band b in both sets, then its curves and (linear phase) kernel.
  virtual void calcFLTSSE2(long band);
  void calcFLT(long band);
  // What follows a design: curves and kernel.
  virtual void afterDesign(long band);
  // What setLink copies besides the band values and coefficients.
  virtual void linkCopied(int source, int target);
  // Designs the locate filter for the located band (the identity for none).
  virtual void calcLocateFreqFlt();
  // Fills the x2 and x4 resampler taps (construction).
  void calcResamplingFIRSSE2();
  // Designs bands 0 to 7 in one batch: one kernel build for all of them.
  void designAllBands();
  // While one is alive (on the thread that holds the engine lock, which it
  // takes), designs defer their kernel build to its end, where one build
  // serves them all.
  class DesignBatch {
   public:
    explicit DesignBatch(Plugin& plugin);
    ~DesignBatch();
    DesignBatch(const DesignBatch&) = delete;
    DesignBatch& operator=(const DesignBatch&) = delete;

   private:
    Plugin& plugin_;
    XPlatMutexLock engine_;
  };

  // Processing members: two-lane vector forms, and the bypass.
  void processBypassReplacing(float** inputs, float** outputs, int64_t frames);
  void processBypassReplacing64(double** inputs, double** outputs, int64_t frames);
  void processPlainIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processPlainIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  void processUpsampledIIRReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processUpsampledIIRReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  void processLocateFreq(float** inputs, float** outputs, int64_t frames);
  void processLocateFreq64(double** inputs, double** outputs, int64_t frames);
  // Makes the twiddle set for the given internal rate current.
  void getTwiddle(float rate);
  double calcInternalSampleRate() const;
  // Recomputes N, 2N and B after a QUIL or Resolution change.
  void updateWindowAndBlock();
  virtual void chgWndSize();
  void reportDelay();
  void flush();
  // Reads the engine's preferences and applies them (construction only).
  void loadPrefs();
  // Curve, kernel and zoom stages that skip their work while a program is
  // being applied; program recall runs them once at its end.
  virtual void calcResponseBand(int band);
  virtual void calcKernelSSE2();
  virtual void calcAutoZoom();
  // Linear phase (engine/plugin_kernel.cpp, engine/plugin_curves.cpp).
  void calcKernel();
  void calcWindow();
  // Overall curves: from a time-domain kernel of 2N values with LinPhase
  // on (none leaves them), the band sums with LinPhase off.  The caller
  // holds the coefficient lock.
  void calcResponseOverallSSE2(const double2* kernel);
  void calcResponseOverall(const double* first, const double* second);
  // The 2N-point transforms for the current N (asserting on any other N).
  void FFT(double* a);
  void FFTSSE2(double2* a);
  void IFFT(double* a);
  void IFFTSSE2(double2* a);
  void MULMTX(double* a, const double* kernel);
  void MULMTXSSE2(double2* a, const double2* kernel);
  void SCALE(double* a);
  void SCALESSE2(double2* a);
  void processPlainReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processPlainReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  void processUpsampledReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processUpsampledReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  void processDownsampled2ReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processDownsampled2ReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  void processDownsampled4ReplacingSSE2(float** inputs, float** outputs, int64_t frames);
  void processDownsampled4ReplacingSSE264(double** inputs, double** outputs, int64_t frames);
  LatencyInputs latencyInputs() const;

 private:
  void construct();
  void setBandValue(VstInt32 index, float value);
  void setAnalyzerWeights(int64_t view);
  void writeToAllPrograms(VstInt32 index, float value);
  void displayText(VstInt32 index, float value, bool probe, char* text);
  void designBand(long band);
  void publishCoefficients();
  void editBand(long band, float value, BandField field);
  // The kernel build under the three locks: both sets in the lanes of one
  // vector pass, or each set in scalar form.
  void buildKernel(bool vector);
  void buildBothSets(int64_t windowSize, bool linear);
  void buildEachSet(int64_t windowSize, bool linear);
  // Hands kernelMaster to the audio thread with the current block length
  // (kernel lock held); republishKernel takes the lock itself.
  void publishKernel();
  void republishKernel();
  // Audio thread: picks up the newest kernel with its sizes; whether the
  // linear-phase path runs; the latency of what runs.
  void beginFirCall();
  bool linPhaseRuns() const;
  LatencyInputs audioLatencyInputs() const;

  // Audio thread.
  void beginAudioCall();
  template <typename Sample>
  void process(Sample** inputs, Sample** outputs, int64_t frames);
  template <typename Sample>
  bool setUpFrame(Sample** inputs, Sample** outputs, FrameSetup<Sample>* setup);
  template <bool kRoundToFloat, typename Sample, typename Path>
  void runFrame(Sample** inputs, Sample** outputs, int64_t frames, Path&& path);
  template <typename Sample>
  void runBypass(Sample** inputs, Sample** outputs, int64_t frames);
  // The frame around a stage (band chain or FIR) between the resamplers.
  template <Resampling kResampling, bool kRoundToFloat, typename Sample, typename Stage>
  void runResampled(Sample** inputs, Sample** outputs, int64_t frames, Stage&& stage);
  template <typename Sample>
  void runLocate(Sample** inputs, Sample** outputs, int64_t frames);
  void designLocate(int32_t band);
  template <bool kRoundToFloat, typename Sample>
  static Sample toOutput(double v);
  bool analyzerFeedEnabled() const;
  void feedAnalyzer(float sample);
  void analyzerSetSampleRate(float rate);
  void applyAnalyzerSetting(VstInt32 index, int64_t step);

  const Edition& edition;
  // The engine's own keys in the edition's preferences.
  Preferences prefs{edition.bundleId};
  EditorFactory editorFactory;
  const bool sse2 = true;

  std::atomic<int64_t> hostRate{44100};
  std::atomic<double> hostRateD{44100.0};
  // Float value and step of every non-band parameter (bands below).
  ParamState state[kParameterCount];
  std::atomic<int32_t> latencyMode{2};
  std::atomic<int64_t> channel{kChannelLink};
  std::atomic<int32_t> soloMask{0};
  std::atomic<double> targetGain{1.0};
  std::atomic<double> analyzerWeight[2]{0.5, 0.5};

  // Design inputs of the bands, per set: type step, frequency in Hz, the Q
  // value (the normalized value itself) and the gain in dB per section.
  std::atomic<int64_t> bandType[kNumBandSets][kNumBands];
  std::atomic<double> bandFreqHz[kNumBandSets][kNumBands];
  std::atomic<double> bandQ[kNumBandSets][kNumBands];
  std::atomic<double> bandGainDb[kNumBandSets][kNumBands];

  std::atomic<int64_t> windowSize{4096};
  std::atomic<int64_t> doubleWindowSize{8192};
  std::atomic<int64_t> firBlockLength{8192};
  std::atomic<double> gainSmoothing{0.0};

  std::atomic<int32_t> locatedBand{-1};
  std::atomic<int32_t> locateChannel{kChannelLink};
  std::atomic<float> huntingQ{0.5f};
  std::atomic<float> huntingGain{0.5f};
  std::atomic<float> meterLevel[2]{0.0f, 0.0f};
  std::unique_ptr<SPAN> span;
  TwiddleTables twiddles;
  ResponseCurves curves;
  std::atomic<int32_t> inputChannels{2};
  std::atomic<int32_t> outputChannels{2};

  // Designed sections (written under the coefficient lock) and their
  // hand-over to the audio thread.
  CoefficientTables coef{};
  TripleBuffer<BandChainCoefficients> coefficientHandover;
  // The locate filter's design, handed to the audio thread as one unit;
  // written under the coefficient lock.
  TripleBuffer<LocateCoefficients> locateHandover;
  // Read-only after construction.
  ResamplerTaps resamplerTaps;
  std::atomic<uint64_t> flushRequests{0};
  std::atomic<double> gainAtSuspend{1.0};
  // The linear-phase kernel: built in kernelMaster under the kernel lock
  // (window table and scratch alongside) and handed over as a copy, so a
  // build never touches a kernel the audio thread may be using.
  AlignedBuffer<double> kernelWindow{static_cast<size_t>(edition.maxWindowSize / 2)};
  int64_t kernelWindowSize = 0;
  // Under the engine lock: open design batches, and a build they owe.
  int designBatchDepth = 0;
  bool kernelPending = false;
  AlignedBuffer<double2> kernelScratch{static_cast<size_t>(2 * edition.maxWindowSize)};
  AlignedBuffer<double2> responseScratch{kCurveTransformSize};
  LinearKernel kernelMaster{edition.maxWindowSize};
  TripleBuffer<LinearKernel> kernelHandover{edition.maxWindowSize};
  // Owned by the audio thread.
  AudioState audio;
  const BandChainCoefficients* chain = nullptr;

  XPlatMutexHandle engineLock = nullptr;
  XPlatMutexHandle coefficientLock = nullptr;
  XPlatMutexHandle kernelLock = nullptr;
};
