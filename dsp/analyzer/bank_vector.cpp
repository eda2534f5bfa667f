// The filter bank on four-lane SSE vectors: the path the analyzer runs.
#include <xmmintrin.h>

#include "dsp/analyzer/bank_kernel.h"

namespace analyzer {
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
  static SseLanes max(SseLanes a, SseLanes b) { return {_mm_max_ps(a.v, b.v)}; }
  friend SseLanes operator+(SseLanes a, SseLanes b) { return {_mm_add_ps(a.v, b.v)}; }
  friend SseLanes operator-(SseLanes a, SseLanes b) { return {_mm_sub_ps(a.v, b.v)}; }
  friend SseLanes operator*(SseLanes a, SseLanes b) { return {_mm_mul_ps(a.v, b.v)}; }
};

}  // namespace

void runVectorBank(BankState& state, const BankConfiguration& config, int mode, float x,
                   std::atomic<float>* published) {
  // Flush-to-zero and denormals-are-zero for the call; the caller's mode is
  // left alone when it has both already.
  constexpr unsigned kFlushDenormals = 0x8040;
  const unsigned saved = _mm_getcsr();
  const bool change = (saved & kFlushDenormals) != kFlushDenormals;
  if (change) _mm_setcsr(saved | kFlushDenormals);
  kernel::runBankFor<SseLanes>(state, config, mode, x, published);
  if (change) _mm_setcsr(saved);
}

}  // namespace analyzer
