#include "engine/linear_phase/band_chain_block.h"

#include "platform/cpu_features.h"

// The kernels are written once with the compiler's generic vectors and
// inlined into one entry per width; the AVX entry alone is compiled for AVX,
// so the rest of the program runs on any x86-64 processor.  Generic vector
// arithmetic is IEEE arithmetic lane by lane, the same as the SSE2
// intrinsics of runBandChain (contraction is off for the whole build).

namespace {

typedef double Vec2 __attribute__((vector_size(16)));
typedef double Vec4 __attribute__((vector_size(32)));
typedef int64_t Lanes2 __attribute__((vector_size(16)));
typedef int64_t Lanes4 __attribute__((vector_size(32)));

// SSE2: one section per vector (both channels).
struct SectionPerVector {
  using V = Vec2;
  using Lanes = Lanes2;
  static constexpr int kSections = 1;
  // Sections per pass: enough to fill the arithmetic units, few enough that
  // their states (four vectors each) nearly stay in the sixteen registers.
  static constexpr int kMaxVectors = 4;

  // What the first vector reads: `input`, and in any further half the
  // previous output of the section one lower in the last vector.
  [[gnu::always_inline]] static void feedFirst(V& out, const Vec2& input, const V&) { out = input; }
  [[gnu::always_inline]] static Vec2 lastSection(const V& v) { return v; }
};

// AVX: two sections per vector, a run's length apart.  A vector's halves
// still wait on each other through the run (one section's latency a step,
// where adjacent sections would add a lane exchange to it), so runs of
// more vectors keep the arithmetic units busy.
struct TwoSectionsPerVector {
  using V = Vec4;
  using Lanes = Lanes4;
  static constexpr int kSections = 2;
  static constexpr int kMaxVectors = 4;

  [[gnu::always_inline]] static void feedFirst(V& out, const Vec2& input, const V& last) {
    // Widened by a shuffle: built element by element it reads to the
    // compiler as a use of `out` before it is set.
    out = __builtin_shufflevector(__builtin_shufflevector(input, input, 0, 1, 0, 1), last, 0, 1, 4, 5);
  }
  [[gnu::always_inline]] static Vec2 lastSection(const V& v) { return Vec2{v[2], v[3]}; }
};

// A run of sections of the chain in kVectors vectors, from section `first`:
// vector j holds sections first + j, first + j + kVectors, ... (section k
// of the chain is band active[k / 2], its first section for even k).  Each
// vector reads the previous outputs of the one before it, the first vector
// the input and the last vector's outputs.
template <class L, int kVectors>
struct Pipeline {
  using V = typename L::V;
  using Lanes = typename L::Lanes;
  static constexpr int kSections = kVectors * L::kSections;
  // Steps before the last section gets its first value.
  static constexpr int64_t kFill = kSections - 1;

  // Filled lane by lane from the engine's tables by load().
  V b0[kVectors]{}, b1[kVectors]{}, b2[kVectors]{}, a1[kVectors]{}, a2[kVectors]{};
  // Inputs and outputs one and two values back: x[r][j] and y[r][j] in the
  // role of x1 and y1 when r is the step's parity, x2 and y2 otherwise.  A
  // steady step writes its values over the ones two back and flips the
  // parity, so the histories never move; masked steps keep parity 0.
  V x[2][kVectors]{}, y[2][kVectors]{};
  // Each lane's section number, for the steps where not all sections run
  // (as a double: AVX compares doubles but not 64-bit integers).
  V section[kVectors]{};

  [[gnu::always_inline]] static int stateIndex(const BandChainCoefficients& c, int k) {
    return c.active[k / 2] + (k % 2) * kNumBands;
  }
  [[gnu::always_inline]] static void put(V& v, int h, const __m128d& x) {
    v[2 * h] = x[0];
    v[2 * h + 1] = x[1];
  }
  [[gnu::always_inline]] static __m128d get(const V& v, int h) {
    return __m128d{v[2 * h], v[2 * h + 1]};
  }

  [[gnu::always_inline]] void load(const BandChainCoefficients& c, const BandStates& s, int first) {
#pragma GCC unroll 16
    for (int j = 0; j < kVectors; ++j) {
#pragma GCC unroll 2
      for (int h = 0; h < L::kSections; ++h) {
        const int k = first + j + h * kVectors;
        const BandChainCoefficients::Pair& p = c.band[c.active[k / 2]];
        const int i = stateIndex(c, k);
        put(b0[j], h, p.b0), put(b1[j], h, p.b1), put(b2[j], h, p.b2);
        put(a1[j], h, p.a1), put(a2[j], h, p.a2);
        put(x[0][j], h, s.x1[i]), put(x[1][j], h, s.x2[i]);
        put(y[0][j], h, s.y1[i]), put(y[1][j], h, s.y2[i]);
        section[j][2 * h] = section[j][2 * h + 1] = k - first;
      }
    }
  }

  [[gnu::always_inline]] void store(const BandChainCoefficients& c, BandStates& s, int first) const {
#pragma GCC unroll 16
    for (int j = 0; j < kVectors; ++j) {
#pragma GCC unroll 2
      for (int h = 0; h < L::kSections; ++h) {
        const int i = stateIndex(c, first + j + h * kVectors);
        s.x1[i] = get(x[0][j], h), s.x2[i] = get(x[1][j], h);
        s.y1[i] = get(y[0][j], h), s.y2[i] = get(y[1][j], h);
      }
    }
  }

  // One step: every section takes the previous output of the one before
  // it (the first vector `input`); answers the last section's output.  A
  // steady step runs every section; a masked one only those whose value
  // t - k lies in the block of n values, the others keep their states.
  template <bool kMasked, int kParity>
  [[gnu::always_inline]] Vec2 step(const Vec2& input, int64_t t, int64_t n) {
    static_assert(!kMasked || kParity == 0);
    // A section runs when t - n < its number <= t.
    const V first = V{} + static_cast<double>(t);
    const V last = V{} + static_cast<double>(t - n);
    V* x1 = x[kParity];
    V* x2 = x[1 - kParity];
    V* y1 = y[kParity];
    V* y2 = y[1 - kParity];
    V v[kVectors];
    L::feedFirst(v[0], input, y1[kVectors - 1]);
#pragma GCC unroll 16
    for (int j = 1; j < kVectors; ++j) v[j] = y1[j - 1];
#pragma GCC unroll 16
    for (int j = 0; j < kVectors; ++j) {
      V out = b0[j] * v[j];
      out = out + b1[j] * x1[j];
      out = out + b2[j] * x2[j];
      out = out - a1[j] * y1[j];
      out = out - a2[j] * y2[j];
      if constexpr (kMasked) {
        const Lanes on = (section[j] <= first) & (section[j] > last);
        x2[j] = on ? x1[j] : x2[j];
        x1[j] = on ? v[j] : x1[j];
        y2[j] = on ? y1[j] : y2[j];
        y1[j] = on ? out : y1[j];
      } else {
        x2[j] = v[j];
        y2[j] = out;
      }
    }
    return L::lastSection(kMasked ? y1[kVectors - 1] : y2[kVectors - 1]);
  }
};

// One pass of the run from section `first` over the block.  Value t enters
// the run at step t and leaves it at step t + kFill; the first and last
// kFill steps run masked.
template <class L, int kVectors>
[[gnu::always_inline]] inline void runPipeline(const BandChainCoefficients& c, BandStates& s,
                                               __m128d* values, int64_t n, int first) {
  using P = Pipeline<L, kVectors>;
  constexpr int64_t kFill = P::kFill;
  P p;
  p.load(c, s, first);
  int64_t t = 0;
  for (; t < kFill; ++t) p.template step<true, 0>(t < n ? values[t] : Vec2{}, t, n);
  for (; t + 1 < n; t += 2) {
    values[t - kFill] = p.template step<false, 0>(values[t], t, n);
    values[t + 1 - kFill] = p.template step<false, 1>(values[t + 1], t + 1, n);
  }
  for (; t < n + kFill; ++t) values[t - kFill] = p.template step<true, 0>(t < n ? values[t] : Vec2{}, t, n);
  p.store(c, s, first);
}

// The chain in passes over the block, each a run of sections whose states
// stay in registers, the runs as even as the register bound allows.
template <class L>
[[gnu::always_inline]] inline void runWidth(const BandChainCoefficients& c, BandStates& s,
                                            __m128d* values, int64_t n) {
  const int sections = 2 * c.activeCount;
  for (int first = 0; first < sections;) {
    const int vectorsLeft = (sections - first) / L::kSections;
    const int passes = (vectorsLeft + L::kMaxVectors - 1) / L::kMaxVectors;
    const int vectors = (vectorsLeft + passes - 1) / passes;
    static_assert(L::kMaxVectors <= 4);
    switch (vectors) {
      case 1: runPipeline<L, 1>(c, s, values, n, first); break;
      case 2: runPipeline<L, 2>(c, s, values, n, first); break;
      case 3: runPipeline<L, 3>(c, s, values, n, first); break;
      default: runPipeline<L, L::kMaxVectors>(c, s, values, n, first); break;
    }
    first += vectors * L::kSections;
  }
}

void runSse2(const BandChainCoefficients& c, BandStates& s, __m128d* values, int64_t n) {
  runWidth<SectionPerVector>(c, s, values, n);
}

// A single band's two sections would share one vector and wait on each
// other every step; one section per vector (in AVX encodings) runs it
// faster.
__attribute__((target("avx"))) void runAvx(const BandChainCoefficients& c, BandStates& s,
                                           __m128d* values, int64_t n) {
  if (c.activeCount == 1)
    runWidth<SectionPerVector>(c, s, values, n);
  else
    runWidth<TwoSectionsPerVector>(c, s, values, n);
}

}  // namespace

ChainWidth widestChainWidth() { return processorRunsAvx() ? ChainWidth::kAvx : ChainWidth::kSse2; }

void runBandChainBlock(const BandChainCoefficients& c, BandStates& s, __m128d* values,
                       int64_t count, ChainWidth width) {
  if (count <= 0) return;
  if (width == ChainWidth::kAvx)
    runAvx(c, s, values, count);
  else
    runSse2(c, s, values, count);
}
