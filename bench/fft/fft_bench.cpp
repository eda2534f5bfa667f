// Two-lane real transforms of the sizes the FIR frames use, against FFTW
// computing the same two interleaved real transforms (howmany 2, stride 2,
// FFTW_MEASURE plans).  Only the transform calls are timed; inputs that a
// transform consumes are refreshed outside the timed region.
//
// FFTW is also timed on two contiguous arrays, its preferred layout, for
// reference.  Compare VeloraSingle/Forward/N with FftwSingle/Forward/Interleaved/N.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/fft/fft.h"

namespace {

struct Transforms {
  void (*forward)(double2*);
  void (*inverse)(double2*);
  void (*multiply)(double2*, const double2*);
  void (*scale)(double2*);
};

Transforms transforms_for(unsigned n) {
  switch (n) {
    case 8192: return {fftr8SSE_8192, fftr8SSE_un8192, fftr8SSE_mul8192, fftr8SSE_scale8192};
    case 16384: return {fftr8SSE_16384, fftr8SSE_un16384, fftr8SSE_mul16384, fftr8SSE_scale16384};
    case 32768: return {fftr8SSE_32768, fftr8SSE_un32768, fftr8SSE_mul32768, fftr8SSE_scale32768};
    default: return {fftr8SSE_65536, fftr8SSE_un65536, fftr8SSE_mul65536, fftr8SSE_scale65536};
  }
}

std::vector<double> random_values(size_t count) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> v(count);
  for (double& x : v) x = uniform(rng);
  return v;
}

// Times one call of f into the benchmark's manual clock.
template <typename F>
void timed(benchmark::State& state, F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  benchmark::ClobberMemory();
  const auto stop = std::chrono::steady_clock::now();
  state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
}

void fill(std::vector<double2>& a, const std::vector<double>& values) {
  std::memcpy(static_cast<void*>(a.data()), values.data(), a.size() * sizeof(double2));
}

// ---- Velora ------------------------------------------------------------------

// One transform on a freshly filled buffer: forward or inverse.
void VeloraSingle(benchmark::State& state, void (*Transforms::*which)(double2*)) {
  const unsigned n = static_cast<unsigned>(state.range(0));
  void (*transform)(double2*) = transforms_for(n).*which;
  const std::vector<double> input = random_values(2 * n);
  std::vector<double2> a(n);
  for (auto _ : state) {
    fill(a, input);
    timed(state, [&] { transform(a.data()); });
  }
}

// One FIR frame: forward, product with a kernel spectrum, inverse.  The
// kernel is a pure delay, so the frame stays bounded from frame to frame.
void VeloraFrame(benchmark::State& state) {
  const unsigned n = static_cast<unsigned>(state.range(0));
  const Transforms t = transforms_for(n);
  std::vector<double2> kernel(n, double2(0.0)), frame(n);
  kernel[n / 2] = double2(1.0);  // time sample n/4
  t.forward(kernel.data());
  t.scale(kernel.data());
  fill(frame, random_values(2 * n));
  for (auto _ : state) {
    timed(state, [&] {
      t.forward(frame.data());
      t.multiply(frame.data(), kernel.data());
      t.inverse(frame.data());
    });
  }
}

// ---- FFTW --------------------------------------------------------------------

// Two real transforms of n points with FFTW_MEASURE plans between buffers of
// their own: interleaved sample by sample like the two lanes, or, as a
// reference for FFTW's preferred layout, one contiguous array after the other.
enum class Layout { kInterleaved, kContiguous };

struct FftwPair {
  unsigned n;
  double* time;
  fftw_complex* spectrum;
  fftw_plan forward;
  fftw_plan inverse;

  explicit FftwPair(unsigned size, Layout layout = Layout::kInterleaved)
      : n(size),
        time(fftw_alloc_real(2 * size)),
        spectrum(fftw_alloc_complex(2 * (size / 2 + 1))) {
    const int length = static_cast<int>(n);
    const bool interleaved = layout == Layout::kInterleaved;
    const int stride = interleaved ? 2 : 1;
    const int time_dist = interleaved ? 1 : length;
    const int bin_dist = interleaved ? 1 : length / 2 + 1;
    forward = fftw_plan_many_dft_r2c(1, &length, 2, time, nullptr, stride, time_dist, spectrum,
                                     nullptr, stride, bin_dist, FFTW_MEASURE);
    inverse = fftw_plan_many_dft_c2r(1, &length, 2, spectrum, nullptr, stride, bin_dist, time,
                                     nullptr, stride, time_dist, FFTW_MEASURE);
  }
  ~FftwPair() {
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(time);
    fftw_free(spectrum);
  }
  FftwPair(const FftwPair&) = delete;
  FftwPair& operator=(const FftwPair&) = delete;

  size_t spectrum_doubles() const { return 4 * (n / 2 + 1); }
};

// One transform on a freshly filled input, as the inverse consumes its input.
void FftwSingle(benchmark::State& state, bool forward, Layout layout) {
  FftwPair f(static_cast<unsigned>(state.range(0)), layout);
  double* in = forward ? f.time : f.spectrum[0];
  const std::vector<double> input = random_values(forward ? 2 * f.n : f.spectrum_doubles());
  for (auto _ : state) {
    std::memcpy(in, input.data(), input.size() * sizeof(double));
    timed(state, [&] { fftw_execute(forward ? f.forward : f.inverse); });
  }
}

void FftwFrame(benchmark::State& state) {
  FftwPair f(static_cast<unsigned>(state.range(0)));
  const unsigned bins = 2 * (f.n / 2 + 1);
  std::vector<double> kernel(2 * bins);
  std::memset(f.time, 0, 2 * f.n * sizeof(double));
  f.time[2 * (f.n / 4)] = f.time[2 * (f.n / 4) + 1] = 1.0 / f.n;
  fftw_execute(f.forward);
  std::memcpy(kernel.data(), f.spectrum, kernel.size() * sizeof(double));
  const std::vector<double> input = random_values(2 * f.n);
  std::memcpy(f.time, input.data(), input.size() * sizeof(double));
  for (auto _ : state) {
    timed(state, [&] {
      fftw_execute(f.forward);
      for (unsigned k = 0; k < bins; ++k) {
        const double re = f.spectrum[k][0], im = f.spectrum[k][1];
        const double kr = kernel[2 * k], ki = kernel[2 * k + 1];
        f.spectrum[k][0] = re * kr - im * ki;
        f.spectrum[k][1] = re * ki + im * kr;
      }
      fftw_execute(f.inverse);
    });
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {8192, 16384, 32768, 65536}) b->Arg(n);
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(VeloraSingle, Forward, &Transforms::forward)->Apply(sizes);
BENCHMARK_CAPTURE(FftwSingle, Forward/Interleaved, true, Layout::kInterleaved)->Apply(sizes);
BENCHMARK_CAPTURE(FftwSingle, Forward/Contiguous, true, Layout::kContiguous)->Apply(sizes);
BENCHMARK_CAPTURE(VeloraSingle, Inverse, &Transforms::inverse)->Apply(sizes);
BENCHMARK_CAPTURE(FftwSingle, Inverse/Interleaved, false, Layout::kInterleaved)->Apply(sizes);
BENCHMARK_CAPTURE(FftwSingle, Inverse/Contiguous, false, Layout::kContiguous)->Apply(sizes);
BENCHMARK(VeloraFrame)->Apply(sizes);
BENCHMARK(FftwFrame)->Apply(sizes);
