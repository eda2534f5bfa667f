// Cost of the IIR members per stereo host sample, with all eight bands of
// both sets active.  The real-time factor is the host sample period divided
// by that cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "arden_edition.h"
#include "param_steps.h"
#include "parameter_index.h"
#include "plugin.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

struct Bench {
  explicit Bench(float rate, bool quil) {
    setenv("XDG_CONFIG_HOME", "/tmp/velora-bench-config", 1);
    plugin = createArden(hostCallback);
    e = plugin->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
    e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0);
    e->setParameter(e, kLinPhase, 0.0f);
    e->setParameter(e, kQUIL, quil ? 1.0f : 0.0f);
    e->setParameter(e, kChannel, paramLongToCont(1, 3));  // RIGHT: each set on its own
    for (int set = 0; set < 2; ++set)
      for (int b = 0; b < kNumBands; ++b) {
        e->setParameter(e, bandIndex(BandField::kType, set, b), paramLongToCont(kPeaking, 14));
        e->setParameter(e, bandIndex(BandField::kFreq, set, b), 0.1f + 0.1f * static_cast<float>(b));
        e->setParameter(e, bandIndex(BandField::kGain, set, b), set ? 0.6f : 0.4f);
      }
    e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0);
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> d(-0.5, 0.5);
    for (auto* v : {&in32L, &in32R}) {
      v->resize(kBlock);
      for (float& x : *v) x = static_cast<float>(d(rng));
    }
    in64L.assign(in32L.begin(), in32L.end());
    in64R.assign(in32R.begin(), in32R.end());
    out32L.resize(kBlock), out32R.resize(kBlock), out64L.resize(kBlock), out64R.resize(kBlock);
  }
  ~Bench() { e->dispatcher(e, effClose, 0, 0, nullptr, 0); }

  static constexpr int kBlock = 512;
  Plugin* plugin;
  AEffect* e;
  std::vector<float> in32L, in32R, out32L, out32R;
  std::vector<double> in64L, in64R, out64L, out64R;
};

template <bool kDouble>
void runMember(benchmark::State& state, float rate, bool quil) {
  Bench b(rate, quil);
  for (auto _ : state) {
    if constexpr (kDouble) {
      double* in[2] = {b.in64L.data(), b.in64R.data()};
      double* out[2] = {b.out64L.data(), b.out64R.data()};
      b.e->processDoubleReplacing(b.e, in, out, Bench::kBlock);
      benchmark::DoNotOptimize(b.out64L.data());
    } else {
      float* in[2] = {b.in32L.data(), b.in32R.data()};
      float* out[2] = {b.out32L.data(), b.out32R.data()};
      b.e->processReplacing(b.e, in, out, Bench::kBlock);
      benchmark::DoNotOptimize(b.out32L.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * Bench::kBlock);
  // Seconds per stereo sample (shown with an SI prefix: 42n is 42 ns).
  state.counters["s/sample"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Bench::kBlock),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Real-time factor: host samples per second processed over the host rate.
  state.counters["realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Bench::kBlock) / static_cast<double>(rate),
      benchmark::Counter::kIsRate);
}

void PlainIIR32(benchmark::State& s) { runMember<false>(s, static_cast<float>(s.range(0)), false); }
void PlainIIR64(benchmark::State& s) { runMember<true>(s, static_cast<float>(s.range(0)), false); }

}  // namespace

BENCHMARK(PlainIIR32)->Arg(44100)->Arg(96000)->Arg(192000);
BENCHMARK(PlainIIR64)->Arg(44100)->Arg(96000)->Arg(192000);
