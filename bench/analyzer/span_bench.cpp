// Cost of one analyzer sample (SPAN::run), per rate, order and path.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <cstdint>
#include <vector>

#include "dsp/analyzer/span_analyzer.h"

namespace {

enum class Path { Run, Vector, Scalar };

// The engine's vector members call the analyzer with flush-to-zero and
// denormals-are-zero already set for their whole block; the analyzer then
// leaves the mode alone.  Without them it switches the mode for each call.
class CallerFlushesDenormals {
 public:
  explicit CallerFlushesDenormals(bool on) : saved_(_mm_getcsr()) {
    if (on) _mm_setcsr(saved_ | 0x8040);
  }
  ~CallerFlushesDenormals() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
};

std::vector<float> noise(size_t n) {
  std::vector<float> out(n);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (float& x : out) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    x = static_cast<float>(static_cast<double>(state >> 11) * 0x1.0p-52 - 1.0) * 0.5f;
  }
  return out;
}

template <Path P>
void BM_Span(benchmark::State& state) {
  SPAN span;
  span.setSampleRate(static_cast<float>(state.range(0)));
  span.setFilterOrder(static_cast<int>(state.range(1)));
  span.setMode(static_cast<int>(state.range(2)));
  const CallerFlushesDenormals mode(state.range(3) != 0);
  const std::vector<float> input = noise(4096);
  for (float x : input) span.run(x);  // settle out of the floor
  for (auto _ : state) {
    for (float x : input) {
      if constexpr (P == Path::Run)
        span.run(x);
      else if constexpr (P == Path::Vector)
        span.runSSE(x);
      else
        span.runFloat(x);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

// Arguments: rate, filter order, detector mode, caller's denormal mode.
void runArgs(benchmark::internal::Benchmark* b) {
  for (int64_t ftz : {0, 1})
    for (int64_t rate : {44100, 192000})
      for (int64_t order : {2, 6}) b->Args({rate, order, 1, ftz});
}

void pathArgs(benchmark::internal::Benchmark* b) {
  for (int64_t order : {2, 6})
    for (int64_t mode : {0, 1})
      for (int64_t ftz : {0, 1}) b->Args({44100, order, mode, ftz});
}

#define SPAN_ARG_NAMES ArgNames({"rate", "order", "mode", "ftz"})
BENCHMARK(BM_Span<Path::Run>)->Name("SpanRun")->SPAN_ARG_NAMES->Apply(runArgs);
BENCHMARK(BM_Span<Path::Vector>)->Name("SpanRunSSE")->SPAN_ARG_NAMES->Apply(pathArgs);
BENCHMARK(BM_Span<Path::Scalar>)->Name("SpanRunFloat")->SPAN_ARG_NAMES->Apply(pathArgs);

}  // namespace
