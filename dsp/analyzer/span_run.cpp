// SPAN: the per-sample bank on the audio thread.
//
// One algorithm serves both paths, written over a thin lane type: SseLanes
// filters four bands per operation, ScalarLane one band at a time.  Both
// use the same operation order, so they agree to within the denormal guard.
#include <xmmintrin.h>

#include <cmath>

#include "span_analyzer.h"

using namespace analyzer;

namespace {

struct SseLanes {
  static constexpr int kWidth = 4;
  __m128 v;

  static SseLanes load(const Lanes& a, int) { return {_mm_load_ps(a.v)}; }
  void store(Lanes& a, int) const { _mm_store_ps(a.v, v); }
  static SseLanes splat(float x) { return {_mm_set1_ps(x)}; }
  // Flush-to-zero and denormals-are-zero are on for the whole call.
  static SseLanes guard(SseLanes w) { return w; }
  static SseLanes abs(SseLanes a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
  // a > b ? a : b, as maxps: a NaN in a gives b.
  static SseLanes max(SseLanes a, SseLanes b) { return {_mm_max_ps(a.v, b.v)}; }
  friend SseLanes operator+(SseLanes a, SseLanes b) { return {_mm_add_ps(a.v, b.v)}; }
  friend SseLanes operator-(SseLanes a, SseLanes b) { return {_mm_sub_ps(a.v, b.v)}; }
  friend SseLanes operator*(SseLanes a, SseLanes b) { return {_mm_mul_ps(a.v, b.v)}; }
};

struct ScalarLane {
  static constexpr int kWidth = 1;
  float v;

  static ScalarLane load(const Lanes& a, int lane) { return {a.v[lane]}; }
  void store(Lanes& a, int lane) const { a.v[lane] = v; }
  static ScalarLane splat(float x) { return {x}; }
  // Keeps the recursion out of denormals without touching the FPU mode.
  static ScalarLane guard(ScalarLane w) { return {(w.v + 1e-18f) - 1e-18f}; }
  static ScalarLane abs(ScalarLane a) { return {std::fabs(a.v)}; }
  static ScalarLane max(ScalarLane a, ScalarLane b) { return {a.v > b.v ? a.v : b.v}; }
  friend ScalarLane operator+(ScalarLane a, ScalarLane b) { return {a.v + b.v}; }
  friend ScalarLane operator-(ScalarLane a, ScalarLane b) { return {a.v - b.v}; }
  friend ScalarLane operator*(ScalarLane a, ScalarLane b) { return {a.v * b.v}; }
};

// Band-pass section with the numerator 1 - z^-2.
template <class V>
V bandSection(V x, SectionHistory& h, const SectionCoefficients& c, int lane) {
  const V x1 = V::load(h.x1, lane);
  const V x2 = V::load(h.x2, lane);
  const V w1 = V::load(h.w1, lane);
  const V w2 = V::load(h.w2, lane);
  const V w = V::guard(((x - x2) - V::load(c.a1, lane) * w1) - V::load(c.a2, lane) * w2);
  x1.store(h.x2, lane);
  x.store(h.x1, lane);
  w1.store(h.w2, lane);
  w.store(h.w1, lane);
  return V::load(c.gain, lane) * w;
}

// Section with the numerator (1, b1, b2), for the octave stages whose fourth
// lane is the decimator.  With b1 = 0 and b2 = -1 it equals bandSection.
template <class V>
V stageSection(V x, SectionHistory& h, const SectionCoefficients& c, int lane) {
  const V x1 = V::load(h.x1, lane);
  const V x2 = V::load(h.x2, lane);
  const V w1 = V::load(h.w1, lane);
  const V w2 = V::load(h.w2, lane);
  const V w = V::guard((((x + V::load(c.b1, lane) * x1) + V::load(c.b2, lane) * x2) -
                        V::load(c.a1, lane) * w1) -
                       V::load(c.a2, lane) * w2);
  x1.store(h.x2, lane);
  x.store(h.x1, lane);
  w1.store(h.w2, lane);
  w.store(h.w1, lane);
  return V::load(c.gain, lane) * w;
}

// Peak: instant attack, exponential release.  Mean square: exponential
// average of y^2.  Never below the floor (a NaN level falls to the floor).
template <class V, bool Peak>
void updateLevel(Lanes& level, V y, V c, int lane) {
  V l = V::load(level, lane);
  if constexpr (Peak) {
    const V a = V::abs(y);
    l = V::max(a, l + c * (a - l));
  } else {
    l = l + c * (y * y - l);
  }
  V::max(l, V::splat(kLevelFloor)).store(level, lane);
}

void publish(std::atomic<float>* published, int index, float level) {
  published[index].store(level, std::memory_order_relaxed);
}

template <class V, int Sections, bool Peak>
void runGroup(float x, SectionHistory (&h)[kMaxSections],
              const SectionCoefficients (&c)[kMaxSections], Lanes& level, float coefficient) {
  for (int lane = 0; lane < kLanes; lane += V::kWidth) {
    V y = V::splat(x);
    for (int s = 0; s < Sections; ++s) y = bandSection(y, h[s], c[s], lane);
    updateLevel<V, Peak>(level, y, V::splat(coefficient), lane);
  }
}

// Runs one octave stage; answers its decimator output.
template <class V, int Sections, bool Peak>
float runStage(float x, SectionHistory (&h)[kMaxSections],
               const SectionCoefficients (&c)[kMaxSections], Lanes& level, float coefficient) {
  Lanes out;
  for (int lane = 0; lane < kLanes; lane += V::kWidth) {
    V y = V::splat(x);
    for (int s = 0; s < Sections; ++s) y = stageSection(y, h[s], c[s], lane);
    y.store(out, lane);
    updateLevel<V, Peak>(level, y, V::splat(coefficient), lane);
  }
  return out.v[kDecimatorLane];
}

template <class V, int Sections, bool Peak>
void runBank(BankState& st, const BankConfiguration& config, float x,
             std::atomic<float>* published) {
  const BankCoefficients& bank = config.bank;
  const LevelCoefficients& level = config.level;

  for (int g = 0; g < kGroups; ++g) {
    runGroup<V, Sections, Peak>(x, st.top[g], bank.top[g], st.levelTop[g], level.top);
    for (int lane = 0; lane < kLanes; ++lane)
      publish(published, topIndex(g, lane), st.levelTop[g].v[lane]);
  }

  // Stage k runs on every 2^k-th sample, always on a sample on which stage
  // k - 1 ran too, so it reads a decimator output of this very call.
  float input = x;
  for (int k = 0; k < kOctaveStages; ++k) {
    st.counter[k] = (st.counter[k] + 1u) & ((1u << k) - 1u);
    if (st.counter[k] != 0u) continue;
    if (k > 0) input = st.decimated[k - 1];
    st.decimated[k] = runStage<V, Sections, Peak>(input, st.stage[k], bank.stage,
                                                  st.levelStage[k], level.stage[k]);
    for (int lane = 0; lane < kDecimatorLane; ++lane)
      publish(published, stageIndex(k, lane), st.levelStage[k].v[lane]);
  }

  // Every 32nd sample, from the fourth stage's decimator (at fs/16).
  uint32_t& bottom = st.counter[kOctaveStages];
  bottom = (bottom + 1u) & 31u;
  if (bottom != 0u) return;
  for (int g = 0; g < kGroups; ++g) {
    runGroup<V, Sections, Peak>(st.decimated[kOctaveStages - 1], st.bottom[g], bank.bottom[g],
                                st.levelBottom[g], level.bottom);
    for (int lane = 0; lane < kLanes; ++lane)
      publish(published, bottomIndex(g, lane), st.levelBottom[g].v[lane]);
  }
}

template <class V>
void runBankFor(BankState& st, const BankConfiguration& config, int mode, float x,
                std::atomic<float>* published) {
  const bool peak = mode == 0;
  if (config.sections == 1) {
    if (peak)
      runBank<V, 1, true>(st, config, x, published);
    else
      runBank<V, 1, false>(st, config, x, published);
  } else {
    if (peak)
      runBank<V, 3, true>(st, config, x, published);
    else
      runBank<V, 3, false>(st, config, x, published);
  }
}

}  // namespace

void SPAN::run(float x) {
  if (vectorPath_.load(std::memory_order_relaxed))
    runSSE(x);
  else
    runFloat(x);
}

void SPAN::runSSE(float x) {
  if (!beginSample(x)) return;
  constexpr unsigned kFlushDenormals = 0x8040;  // flush-to-zero | denormals-are-zero
  const unsigned saved = _mm_getcsr();
  const bool setMode = (saved & kFlushDenormals) != kFlushDenormals;
  if (setMode) _mm_setcsr(saved | kFlushDenormals);
  runBankFor<SseLanes>(state_, *active_, appliedMode_, x, published_);
  if (setMode) _mm_setcsr(saved);
}

void SPAN::runFloat(float x) {
  if (!beginSample(x)) return;
  runBankFor<ScalarLane>(state_, *active_, appliedMode_, x, published_);
}

// Applies a waiting configuration; answers whether the sample is to be run.
bool SPAN::beginSample(float& x) {
  if (pending_.load(std::memory_order_relaxed) & kFresh) takePending();
  if (!(active_->rate >= 1000.0f)) return false;
  if (!std::isfinite(x)) x = 0.0f;
  return true;
}

void SPAN::takePending() {
  frontSlot_ = pending_.exchange(frontSlot_, std::memory_order_acq_rel) & kSlotMask;
  active_ = &slots_[frontSlot_];
  const bool flushNow = active_->flushCount != appliedFlushCount_;
  const bool toMeanSquare = !flushNow && appliedMode_ == 0 && active_->mode == 1;
  if (!flushNow && !toMeanSquare && active_->mode == appliedMode_) return;

  // Levels and their mode change together: readers retry across this.
  const uint32_t seq = readoutSeq_.load(std::memory_order_relaxed);
  readoutSeq_.store(seq + 1u, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  if (flushNow) {
    resetBankState(state_);
    appliedFlushCount_ = active_->flushCount;
  } else if (toMeanSquare) {
    convertToMeanSquare(state_);
  }
  appliedMode_ = active_->mode;
  readoutMode_.store(appliedMode_, std::memory_order_relaxed);
  publishLevels();
  readoutSeq_.store(seq + 2u, std::memory_order_release);
}

void SPAN::publishLevels() {
  float levels[kBands];
  readLevels(state_, levels);
  for (int i = 0; i < kBands; ++i) published_[i].store(levels[i], std::memory_order_relaxed);
}
