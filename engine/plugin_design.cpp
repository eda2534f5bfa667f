// Band design, the editor's direct band edits and the channel link.
#include <cmath>

#include "platform/param_steps.h"
#include "engine/parameter_texts.h"
#include "engine/plugin.h"

namespace {

constexpr uint32_t kLockWaitMs = 5000;

}  // namespace

void Plugin::calcFLTSSE2(long band) { designBand(band); }

void Plugin::calcFLT(long band) { designBand(band); }

void Plugin::designBand(long band) {
  if (band < 0 || band >= kNumBands) return;
  XPlatMutexLock engine(engineLock, kLockWaitMs);
  if (!engine) return;
  XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
  if (!coefficients) return;

  const double fs = calcInternalSampleRate();
  const int32_t solo = soloMask.load(std::memory_order_relaxed);
  const bool muted = solo != 0 && ((solo >> band) & 1) == 0;
  for (int set = 0; set < kNumBandSets; ++set) {
    BiquadCoefficients c =
        muted ? kIdentitySection
              : designSection(bandType[set][band].load(), loadRelaxed(bandFreqHz[set][band]),
                              loadRelaxed(bandQ[set][band]), loadRelaxed(bandGainDb[set][band]),
                              fs);
    coef.setSection(set, static_cast<int>(band), c);
  }
  publishCoefficients();
  afterDesign(band);
}

void Plugin::publishCoefficients() {
  int64_t types[2][kNumBands];
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) types[set][b] = bandType[set][b].load();
  coefficientHandover.backBuffer().build(coef, types);
  coefficientHandover.publish();
}

void Plugin::editBand(long band, float value, BandField field) {
  if (band < 0 || band >= kNumBands || std::isnan(value)) return;
  const float v = std::fmin(std::fmax(value, 0.0f), 1.0f);
  double design = 0.0;
  switch (field) {
    case BandField::kFreq:
      design = static_cast<float>(20.0 * std::pow(10.0, static_cast<double>(3.0f * v)));
      break;
    case BandField::kGain:
      design = static_cast<double>((v - 0.5f) * 24.0f);
      break;
    default:
      design = v;
      break;
  }
  const int64_t view = channel.load();
  const bool mono = inputChannels.load() == 1;
  const bool writeFirst = view == kChannelLeft || view == kChannelLink || mono;
  const bool writeSecond = (view == kChannelRight || view == kChannelLink) && !mono;
  auto write = [&](int set) {
    const VstInt32 index = bandIndex(field, set, static_cast<int>(band));
    state[index].set(v, 0);
    std::atomic<double>& target = field == BandField::kFreq   ? bandFreqHz[set][band]
                                  : field == BandField::kGain ? bandGainDb[set][band]
                                                              : bandQ[set][band];
    storeRelaxed(target, design);
    CPresetSystemEffect::setParameter(index, v);
  };
  if (writeFirst) write(0);
  if (writeSecond) write(1);
  if (field == BandField::kFreq && locatedBand.load() == band) calcLocateFreqFlt();
  calcFLTSSE2(band);
  if (hasHost()) {
    if (writeFirst)
      callHost(audioMasterAutomate, bandIndex(field, 0, static_cast<int>(band)), 0, nullptr, v);
    if (writeSecond)
      callHost(audioMasterAutomate, bandIndex(field, 1, static_cast<int>(band)), 0, nullptr, v);
  }
}

void Plugin::freqChanged(long band, float value) { editBand(band, value, BandField::kFreq); }
void Plugin::gainChanged(long band, float value) { editBand(band, value, BandField::kGain); }
void Plugin::qChanged(long band, float value) { editBand(band, value, BandField::kQ); }

void Plugin::setLink() {
  const int source = channel.load() == kChannelLeft ? 0 : 1;
  const int target = 1 - source;
  {
    XPlatMutexLock engine(engineLock, kLockWaitMs);
    if (!engine) return;
    XPlatMutexLock coefficients(coefficientLock, kLockWaitMs);
    if (!coefficients) return;
    for (int b = 0; b < kNumBands; ++b) {
      for (BandField field : {BandField::kType, BandField::kFreq, BandField::kQ, BandField::kGain})
        state[bandIndex(field, target, b)].set(state[bandIndex(field, source, b)].v(),
                                               state[bandIndex(field, source, b)].s());
      bandType[target][b] = bandType[source][b].load();
      storeRelaxed(bandFreqHz[target][b], loadRelaxed(bandFreqHz[source][b]));
      storeRelaxed(bandQ[target][b], loadRelaxed(bandQ[source][b]));
      storeRelaxed(bandGainDb[target][b], loadRelaxed(bandGainDb[source][b]));
      coef.setSection(target, b, coef.section(source, b));
    }
    publishCoefficients();
    linkCopied(source, target);
  }
  for (VstInt32 i = kFltType; i < kPlotRange; ++i) storeParameter(i, state[i].v());
}
