// Every parameter as the engine reads it, from any thread: each value and
// step, and the quantities the engine derives from them (band design inputs,
// channel view, solo mask, output gain, analyzer weights, host rate).
// Writers store, readers load; nothing here waits.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/param_state.h"
#include "engine/parameter_index.h"

// The design inputs of one band of one set: type step, frequency in Hz, the
// Q value (the normalized value itself) and the gain in dB as the edition's
// designer counts it.
struct BandInputs {
  int64_t type;
  double freqHz;
  double q;
  double gainDb;
  bool operator==(const BandInputs&) const = default;
};

using BandTypes = int64_t[kNumBandSets][kNumBands];

struct BandValues {
  std::atomic<int64_t> type[kNumBandSets][kNumBands];
  std::atomic<double> freqHz[kNumBandSets][kNumBands];
  std::atomic<double> q[kNumBandSets][kNumBands];
  std::atomic<double> gainDb[kNumBandSets][kNumBands];

  BandInputs inputs(int set, int band) const;
  void store(int set, int band, const BandInputs& in);
  // The design quantity a field holds (the type step for kType).
  void storeField(BandField field, int set, int band, double value);
};

class ParameterModel {
 public:
  // Float value and step of every parameter; band types also in `bands`.
  ParamState state[kParameterCount];
  BandValues bands;

  std::atomic<int64_t> hostRate{44100};
  std::atomic<double> hostRateD{44100.0};
  // 1 − exp(−2π·30/fs): the output gain's glide per host sample.
  std::atomic<double> gainSmoothing{0.0};
  // The host's largest block size (the SDK base starts at 1024).
  std::atomic<int32_t> blockSize{1024};
  // The sizes an edition's FIR path runs with, as its rules derive them
  // from the settings: window size N and FIR block length B.
  std::atomic<int64_t> windowSize{4096};
  std::atomic<int64_t> blockLength{8192};
  std::atomic<int32_t> latencyMode{2};
  std::atomic<int64_t> channel{kChannelLink};
  std::atomic<int32_t> locateChannel{kChannelLink};
  std::atomic<int32_t> soloMask{0};
  std::atomic<double> targetGain{1.0};
  std::atomic<double> analyzerWeight[2]{0.5, 0.5};

  int64_t step(int32_t index) const { return state[index].s(); }
  bool isOn(int32_t index) const { return state[index].s() != 0; }
  // The step of any index in range (band types from the design inputs); 0 otherwise.
  int64_t parameterStep(int32_t index) const;
  double rate() const { return loadRelaxed(hostRateD); }
  // Stores a validated integer host rate, its double and the gain glide for it.
  void setHostRate(int64_t fs);
  // Sets the analyzer weights for a channel view and the current LR<>MS step.
  void setAnalyzerWeights(int64_t view);
};
