// SPAN: 31-band one-third-octave spectrum analyzer, 20 Hz to 20 kHz.
//
// A multirate bank of band-pass filters with a level detector per band: the
// eight highest bands at the sample rate, five octave stages of three bands
// and a decimating low-pass at fs, fs/2 ... fs/16, and the eight lowest bands
// at fs/32.  Supported rates: 44.1, 48, 88.2, 96, 176.4 and 192 kHz; any
// other rate makes the analyzer silent until a supported one is set.
//
// Threads:
// - run (and runSSE / runFloat) belong to one audio thread.  They never wait
//   and never allocate.
// - setSampleRate, setSpeed, setMode, setWeightening, setFilterOrder and flush
//   may come from any other threads; they are serialised against each other
//   and hand run one complete configuration, which run applies at the start
//   of its next call.  Until then run keeps working with the previous one.
// - getBins may be called from any thread, also while run executes.  It reads
//   the levels band by band (one readout may mix neighbouring samples) and
//   converts them with the detector mode that run has applied.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/analyzer/bank_layout.h"
#include "platform/triple_buffer.h"
#include "platform/xplat_mutex.h"

class SPAN {
 public:
  static constexpr int kBands = analyzer::kBandCount;

  // 44100 Hz, filter order 2, speed 0, peak mode, flat weighting, flushed.
  SPAN();
  virtual ~SPAN();
  SPAN(const SPAN&) = delete;
  SPAN& operator=(const SPAN&) = delete;

  // Feeds one mono sample.  A non-finite sample counts as 0.
  virtual void run(float x);
  // Writes 31 band levels in dB: index 0 is the 20 kHz band, 30 the 20 Hz
  // band.  Peak mode (0) reads 20*log10 of the peak, mode 1 the mean square
  // + 3.0103 dB (a sine of peak A reads 20*log10(A) in both), other modes the
  // plain mean square; the weighting is added.  The floor is -200 dB in peak
  // mode.  A flush (also by a reconfiguration) reads as the floor at once.
  // Does nothing for a null pointer.
  virtual void getBins(float* out);
  // Levels to the floor, filter histories cleared.
  virtual void flush();
  // Reconfigures for fs and flushes; an unsupported fs makes the analyzer
  // silent.  The level time constants come from the speed.
  virtual void setSampleRate(float fs);
  // Level time constants (the eight lowest bands in brackets): 1: 250 ms,
  // 2: 1 s, 3: 150 ms (300 ms), 4: 250 ms (500 ms), anything else 125 ms.
  // Reconfigures and flushes.
  virtual void setSpeed(int speed);
  // 0 peak, 1 mean square, other values mean square without the readout
  // offset.  No flush; switching from peak to 1 carries each level L into
  // L*L/2.
  virtual void setMode(int mode);
  // 1 A weighting, 2 C weighting, else flat.  Affects the readout only.
  virtual void setWeightening(int weighting);
  // 2, or 6 for any other value.  Reconfigures and flushes.
  virtual void setFilterOrder(int order);

  // The vector path (the one run uses) and its scalar form.  Both work on the
  // same state, so an analyzer may switch between them.
  void runSSE(float x);
  void runFloat(float x);

 private:
  // Settings as the configuring threads see them (guarded by lock_).
  struct Settings {
    float rate = 0.0f;       // 0 after an unsupported rate
    float tableRate = 0.0f;  // last supported rate: the band designs in use
    int speed = 0;
    int mode = 0;
    int order = 2;
    uint32_t flushCount = 0;
  };

  void reconfigureLocked(float fs);
  void publishLocked();

  bool beginSample(float& x);
  void takePending();
  void publishLevels();

  // Configuring side.
  XPlatMutexHandle lock_;
  Settings settings_;
  analyzer::BankCoefficients built_;  // designs for builtRate_ / builtOrder_
  float builtRate_ = 0.0f;
  int builtOrder_ = 0;

  // Complete configurations from the configuring side to run.
  TripleBuffer<analyzer::BankConfiguration> handover_;

  // Audio side.
  const analyzer::BankConfiguration* active_ = nullptr;
  analyzer::BankState state_;
  uint32_t appliedFlushCount_ = 0;
  int appliedMode_ = 0;

  // Readout: levels in output order, the mode they were made in and the
  // flush they follow.  run rewrites these together inside an odd
  // readoutSeq_.  A flush requested but not yet applied reads as the floor.
  std::atomic<float> published_[kBands];
  std::atomic<int> readoutMode_{0};
  std::atomic<uint32_t> readoutFlush_{0};
  std::atomic<uint32_t> readoutSeq_{0};
  std::atomic<uint32_t> requestedFlush_{0};
  std::atomic<int> weighting_{0};
};
