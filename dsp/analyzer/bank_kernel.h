// The per-sample filter bank, written once over a thin lane type V.
//
// V is either a four-lane vector (all bands of a group per operation) or a
// single float (one band at a time).  It provides load/store of its lanes in
// a Lanes block, splat, +, -, *, abs, max (a > b ? a : b, so a NaN first
// operand gives b) and guard (what keeps the recursion out of denormals).
// Both lane types run the same operations in the same order.
#pragma once

#include <atomic>

#include "dsp/analyzer/bank_layout.h"

namespace analyzer {

// One sample through the bank with configuration `config` and detector
// `mode`; writes every level that changed to `published` (output order).
void runVectorBank(BankState& state, const BankConfiguration& config, int mode, float x,
                   std::atomic<float>* published);
void runScalarBank(BankState& state, const BankConfiguration& config, int mode, float x,
                   std::atomic<float>* published);

namespace kernel {

// w = x + b1*x[n-1] + b2*x[n-2] - a2*w[n-2] - a1*w[n-1], output gain*w.  The
// term in w[n-1] comes last, which keeps the recursion's own chain short.
// Band lanes (Stage false) use the fixed numerator 1 - z^-2.
template <class V, bool Stage>
V section(V x, SectionHistory& h, const SectionCoefficients& c, int lane) {
  const V x1 = V::load(h.x1, lane);
  const V x2 = V::load(h.x2, lane);
  const V w1 = V::load(h.w1, lane);
  const V w2 = V::load(h.w2, lane);
  V in;
  if constexpr (Stage)
    in = (x + V::load(c.b1, lane) * x1) + V::load(c.b2, lane) * x2;
  else
    in = x - x2;
  const V w = V::guard((in - V::load(c.a2, lane) * w2) - V::load(c.a1, lane) * w1);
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

// Four lanes of `Sections` sections each on the input x; answers the last
// section's outputs.
template <class V, int Sections, bool Stage, bool Peak>
Lanes runLanes(float x, SectionHistory (&h)[kMaxSections],
               const SectionCoefficients (&c)[kMaxSections], Lanes& level, float coefficient) {
  Lanes out;
  for (int lane = 0; lane < kLanes; lane += V::kWidth) {
    V y = V::splat(x);
    for (int s = 0; s < Sections; ++s) y = section<V, Stage>(y, h[s], c[s], lane);
    y.store(out, lane);
    updateLevel<V, Peak>(level, y, V::splat(coefficient), lane);
  }
  return out;
}

inline void publish(std::atomic<float>* published, int index, float level) {
  published[index].store(level, std::memory_order_relaxed);
}

template <class V, int Sections, bool Peak>
void runBank(BankState& st, const BankConfiguration& config, float x,
             std::atomic<float>* published) {
  const BankCoefficients& bank = config.bank;
  const LevelCoefficients& level = config.level;

  for (int g = 0; g < kGroups; ++g) {
    runLanes<V, Sections, false, Peak>(x, st.top[g], bank.top[g], st.levelTop[g], level.top);
    for (int lane = 0; lane < kLanes; ++lane)
      publish(published, topIndex(g, lane), st.levelTop[g].v[lane]);
  }

  // Stage k runs on every 2^k-th sample, always on a sample on which stage
  // k - 1 ran too, so it reads a decimator output of this very call.
  for (int k = 0; k < kOctaveStages; ++k) {
    st.counter[k] = (st.counter[k] + 1u) & ((1u << k) - 1u);
    if (st.counter[k] != 0u) continue;
    const float input = k == 0 ? x : st.decimated[k - 1];
    st.decimated[k] = runLanes<V, Sections, true, Peak>(input, st.stage[k], bank.stage,
                                                        st.levelStage[k], level.stage[k])
                          .v[kDecimatorLane];
    for (int lane = 0; lane < kDecimatorLane; ++lane)
      publish(published, stageIndex(k, lane), st.levelStage[k].v[lane]);
  }

  // Every 32nd sample, from the last stage's decimator (itself at fs/16).
  uint32_t& bottom = st.counter[kOctaveStages];
  bottom = (bottom + 1u) & 31u;
  if (bottom != 0u) return;
  for (int g = 0; g < kGroups; ++g) {
    runLanes<V, Sections, false, Peak>(st.decimated[kOctaveStages - 1], st.bottom[g],
                                       bank.bottom[g], st.levelBottom[g], level.bottom);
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

}  // namespace kernel
}  // namespace analyzer
