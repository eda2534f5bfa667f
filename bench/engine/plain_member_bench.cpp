// The host-rate FIR member at each window size (blocks of 512: B = 1024, a
// frame every 512 samples), one kernel build, and a band edit in linear
// phase: on the thread that makes it, and with the design pass it sets off.
#include "engine/linear_phase/linear_kernel.h"
#include "bench/engine/member_bench.h"
#include "tests/support/linear_phase_access.h"

namespace {

// N = 4096 << range(0): Resolution LOW to HIGH at 44.1 kHz; 32768 needs
// QUIL, where the host-rate member runs at 96 kHz.
MemberBenchSettings settingsFor(int64_t shift) {
  if (shift == 3) return {96000, true, true, 2};
  return {44100, true, false, static_cast<int>(shift)};
}

void Plain32(benchmark::State& s) { timeMember<false>(s, settingsFor(s.range(0))); }
void Plain64(benchmark::State& s) { timeMember<true>(s, settingsFor(s.range(0))); }

// The kernel alone: impulse response, autocorrelation, window, spectrum.
void KernelBuild(benchmark::State& state) {
  const int64_t n = int64_t{4096} << state.range(0);
  MemberBench b(settingsFor(state.range(0)));
  const KernelSections<double2> sections =
      kernelSections(linearPhaseParts(b.effect()).sections().tables());
  AlignedBuffer<double> window(static_cast<size_t>(n / 2));
  AlignedBuffer<double2> kernel(static_cast<size_t>(2 * n)), scratch(static_cast<size_t>(2 * n));
  fillKernelWindow(window.data(), n);
  for (auto _ : state) {
    buildKernelTime(kernel.data(), scratch.data(), sections, window.data(), n, false);
    kernelToSpectrum(kernel.data(), n);
    benchmark::DoNotOptimize(kernel.data());
  }
}

// A band edit: what it costs the thread that makes it (the write and the
// request to the design thread), or with the design pass it sets off
// (design, curves, kernel build and hand-over), as a host waits for it
// after a suspend.
template <bool kDesigned>
void runBandEdit(benchmark::State& state) {
  MemberBench b(settingsFor(state.range(0)));
  AEffect* e = b.effect().getAeffect();
  float gain = 0.6f;
  for (auto _ : state) {
    gain = gain == 0.6f ? 0.7f : 0.6f;
    e->setParameter(e, bandIndex(BandField::kGain, 0, 3), gain);
    if (kDesigned) b.effect().waitForDesigns();
  }
  b.effect().waitForDesigns();
}

void BandEdit(benchmark::State& s) { runBandEdit<false>(s); }
void BandEditDesigned(benchmark::State& s) { runBandEdit<true>(s); }

}  // namespace

BENCHMARK(Plain32)->DenseRange(0, 3);
BENCHMARK(Plain64)->DenseRange(0, 3);
BENCHMARK(KernelBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BandEdit)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BandEditDesigned)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
