// Cost of a processing member per stereo host sample, with the first
// `activeBands` bands of both sets active (peaking) and the others off.  The real-time factor is the host sample period
// divided by that cost.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "platform/param_steps.h"
#include "engine/parameter_index.h"
#include "engine/plugin.h"

struct MemberBenchSettings {
  float rate;
  bool linPhase;
  bool quil;
  int resolution = 0;  // LOW: N = 4096 << (Resolution + QUIL)
  int activeBands = kNumBands;
  bool power = true;
  // The block size announced to the effect and the frames of every call.
  int block = 512;
  Plugin* (*create)(audioMasterCallback) = &createArden;
  bool midSide = false;
  // The band the editor holds located (-1: none).
  int located = -1;
};

class MemberBench {
 public:
  explicit MemberBench(const MemberBenchSettings& m) : block(m.block) {
    setenv("XDG_CONFIG_HOME", "/tmp/velora-bench-config", 1);
    plugin = m.create(hostCallback);
    e = plugin->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, m.rate);
    e->setParameter(e, kLinPhase, m.linPhase ? 1.0f : 0.0f);
    e->setParameter(e, kQUIL, m.quil ? 1.0f : 0.0f);
    e->setParameter(e, kResolution, paramLongToCont(m.resolution, 3));
    e->dispatcher(e, effSetBlockSize, 0, block, nullptr, 0);
    e->setParameter(e, kChannel, paramLongToCont(1, 3));  // RIGHT: each set on its own
    for (int set = 0; set < 2; ++set)
      for (int b = 0; b < kNumBands; ++b) {
        const int64_t type = b < m.activeBands ? kPeaking : kPeaking + kFirstBypass;
        e->setParameter(e, bandIndex(BandField::kType, set, b), paramLongToCont(type, 14));
        e->setParameter(e, bandIndex(BandField::kFreq, set, b), 0.1f + 0.1f * static_cast<float>(b));
        e->setParameter(e, bandIndex(BandField::kGain, set, b), set ? 0.6f : 0.4f);
      }
    e->setParameter(e, kPower, paramLongToCont(m.power ? 1 : 0, 2));
    e->setParameter(e, kLRMS, paramLongToCont(m.midSide ? 1 : 0, 2));
    e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0);
    if (m.located >= 0) plugin->locateFreq(m.located);
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> d(-0.5, 0.5);
    for (auto* v : {&in32L, &in32R}) {
      v->resize(static_cast<size_t>(block));
      for (float& x : *v) x = static_cast<float>(d(rng));
    }
    in64L.assign(in32L.begin(), in32L.end());
    in64R.assign(in32R.begin(), in32R.end());
    for (auto* v : {&out32L, &out32R}) v->resize(static_cast<size_t>(block));
    for (auto* v : {&out64L, &out64R}) v->resize(static_cast<size_t>(block));
  }
  ~MemberBench() { e->dispatcher(e, effClose, 0, 0, nullptr, 0); }
  Plugin& effect() { return *plugin; }
  // Input sample `at` of the left channel, in both precisions.
  void setLeftInput(int at, double value) {
    in32L[static_cast<size_t>(at)] = static_cast<float>(value);
    in64L[static_cast<size_t>(at)] = value;
  }
  MemberBench(const MemberBench&) = delete;
  MemberBench& operator=(const MemberBench&) = delete;

  template <bool kDouble>
  void processBlock() {
    if constexpr (kDouble) {
      double* in[2] = {in64L.data(), in64R.data()};
      double* out[2] = {out64L.data(), out64R.data()};
      e->processDoubleReplacing(e, in, out, block);
      benchmark::DoNotOptimize(out64L.data());
    } else {
      float* in[2] = {in32L.data(), in32R.data()};
      float* out[2] = {out32L.data(), out32R.data()};
      e->processReplacing(e, in, out, block);
      benchmark::DoNotOptimize(out32L.data());
    }
  }

  const int block;

 private:
  static VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
  }

  Plugin* plugin;
  AEffect* e;
  std::vector<float> in32L, in32R, out32L, out32R;
  std::vector<double> in64L, in64R, out64L, out64R;
};

// Times the member of the settings, one call of a block an iteration.
template <bool kDouble>
void timeMember(benchmark::State& state, const MemberBenchSettings& settings) {
  const float rate = settings.rate;
  MemberBench b(settings);
  for (auto _ : state) b.processBlock<kDouble>();
  const double samples = static_cast<double>(state.iterations() * b.block);
  state.SetItemsProcessed(state.iterations() * b.block);
  // Seconds per stereo sample (shown with an SI prefix: 42n is 42 ns).
  state.counters["s/sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Real-time factor: host samples per second processed over the host rate.
  state.counters["realtime"] =
      benchmark::Counter(samples / static_cast<double>(rate), benchmark::Counter::kIsRate);
}

// Runs the member for the settings, the rate in Hz taken from range(0).
template <bool kDouble>
void runMember(benchmark::State& state, bool linPhase, bool quil) {
  timeMember<kDouble>(state, {static_cast<float>(state.range(0)), linPhase, quil});
}
