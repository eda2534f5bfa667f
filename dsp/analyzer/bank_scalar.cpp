// The filter bank one band at a time on plain floats: the scalar form of the
// vector path, kept as its reference.  Built without auto-vectorisation so
// that it stays scalar.
#include <cmath>

#include "dsp/analyzer/bank_kernel.h"

namespace analyzer {
namespace {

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

}  // namespace

void runScalarBank(BankState& state, const BankConfiguration& config, int mode, float x,
                   std::atomic<float>* published) {
  kernel::runBankFor<ScalarLane>(state, config, mode, x, published);
}

}  // namespace analyzer
