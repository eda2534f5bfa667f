/*
 * Reads and writes the band design inputs and the quantities derived from settings, each held in
 * its own relaxed atomic. A band read by inputs therefore may mix fields from two different
 * stores. parameterStep sends band type indices to the bands table and every other index to its
 * ParamState step. setHostRate and setAnalyzerWeights compute their values from the argument and,
 * for the weights, the current LR<>MS step.
 */
#include "engine/parameter_model.h"

#include <cmath>

BandInputs BandValues::inputs(int set, int band) const {
  return {type[set][band].load(std::memory_order_relaxed), loadRelaxed(freqHz[set][band]),
          loadRelaxed(q[set][band]), loadRelaxed(gainDb[set][band])};
}

void BandValues::store(int set, int band, const BandInputs& in) {
  type[set][band].store(in.type, std::memory_order_relaxed);
  storeRelaxed(freqHz[set][band], in.freqHz);
  storeRelaxed(q[set][band], in.q);
  storeRelaxed(gainDb[set][band], in.gainDb);
}

void BandValues::storeField(BandField field, int set, int band, double value) {
  switch (field) {
    case BandField::kType:
      // The cast truncates toward zero, so a value of 3.9 stores type step 3.
      type[set][band].store(static_cast<int64_t>(value), std::memory_order_relaxed);
      return;
    case BandField::kFreq:
      return storeRelaxed(freqHz[set][band], value);
    case BandField::kQ:
      return storeRelaxed(q[set][band], value);
    case BandField::kGain:
      return storeRelaxed(gainDb[set][band], value);
  }
}

int64_t ParameterModel::parameterStep(int32_t index) const {
  // Out-of-range indices answer 0 rather than reading past the state array.
  if (index < 0 || index >= kParameterCount) return 0;
  if (isBandIndex(index) && bandAddress(index).field == BandField::kType) {
    const BandAddress a = bandAddress(index);
    return bands.type[a.set][a.band].load(std::memory_order_relaxed);
  }
  return state[index].s();
}

void ParameterModel::setHostRate(int64_t fs) {
  hostRate = fs;
  const double rate = static_cast<double>(fs);
  storeRelaxed(hostRateD, rate);
  // This is a one-pole coefficient for a 30 Hz corner. At 44100 Hz, 2π·30/44100 ≈ 0.00427, so the
  // glide is about 0.00426 per sample.
  storeRelaxed(gainSmoothing, 1.0 - std::exp(-2.0 * M_PI * 30.0 / rate));
}

void ParameterModel::setAnalyzerWeights(int64_t view) {
  if (view < kChannelLeft || view > kChannelLink) return;
  const bool midSide = isOn(kLRMS);
  double a, b;
  switch (view) {
    case kChannelLeft:
      a = midSide ? 2.0 : 1.0;
      b = 0.0;
      break;
    case kChannelRight:
      a = 0.0;
      b = midSide ? 2.0 : 1.0;
      break;
    default:
      // In the linked view, LR averages the two channels at 0.5 each, while MS weights the first
      // channel 2.0 and drops the second.
      a = midSide ? 2.0 : 0.5;
      b = midSide ? 0.0 : 0.5;
      break;
  }
  storeRelaxed(analyzerWeight[0], a);
  storeRelaxed(analyzerWeight[1], b);
}
