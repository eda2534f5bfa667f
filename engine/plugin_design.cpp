// The design sequence (band designs, curves, the overall response), the
// editor's direct band edits, the channel link and program recall.
#include <cmath>

#include "engine/parameter_texts.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "presets/preset_system_editor.h"

void Plugin::calcFLTSSE2(long band) {
  if (band < 0 || band >= kNumBands) return;
  const HeldLocks held = locks.take(kEngineLock | kCoefficientLock);
  if (!held) return;
  BandDesigner& designer = parts->designer();
  const double fs = calcInternalSampleRate();
  const bool muted = params.muted(static_cast<int>(band));
  for (int set = 0; set < kNumBandSets; ++set)
    designer.design(set, static_cast<int>(band), params.bands.inputs(set, static_cast<int>(band)),
                    fs, muted);
  BandTypes types;
  params.bands.types(types);
  designer.publish(types);
  afterDesign(band);
}

// After a design: the band's curves, then the overall response.  Nothing
// while a program is being applied: its recall runs the stages once at its
// end.
void Plugin::afterDesign(long band) {
  if (isLoadingPreset()) return;
  ResponseStage& response = parts->response();
  response.bandCurves(static_cast<int>(band));
  if (response.afterDesign(designBatchDepth > 0)) rebuildPending = true;
}

void Plugin::designAllBands() {
  const DesignBatch batch(*this);
  for (int b = 0; b < kNumBands; ++b) calcFLTSSE2(b);
}

Plugin::DesignBatch::DesignBatch(Plugin& plugin)
    : plugin_(plugin), engine_(plugin.locks.take(kEngineLock)) {
  if (engine_) ++plugin_.designBatchDepth;
}

Plugin::DesignBatch::~DesignBatch() {
  if (!engine_) return;
  if (--plugin_.designBatchDepth == 0 && plugin_.rebuildPending && !plugin_.isLoadingPreset()) {
    plugin_.rebuildPending = false;
    plugin_.parts->response().rebuild();
  }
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
      design = static_cast<double>((v - 0.5f) * static_cast<float>(parts->designer().gainScaleDb()));
      break;
    default:
      design = v;
      break;
  }
  const int64_t view = params.channel.load();
  const bool mono = inputChannels.load() == 1;
  const bool writeFirst = view == kChannelLeft || view == kChannelLink || mono;
  const bool writeSecond = (view == kChannelRight || view == kChannelLink) && !mono;
  auto write = [&](int set) {
    const VstInt32 index = bandIndex(field, set, static_cast<int>(band));
    params.state[index].set(v, 0);
    params.bands.storeField(field, set, static_cast<int>(band), design);
    CPresetSystemEffect::setParameter(index, v);
  };
  if (writeFirst) write(0);
  if (writeSecond) write(1);
  if (field == BandField::kFreq && locator.locatedBand() == band) locator.calcLocateFreqFlt();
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
  const int source = params.channel.load() == kChannelLeft ? 0 : 1;
  const int target = 1 - source;
  {
    const HeldLocks held = locks.take(kEngineLock | kCoefficientLock);
    if (!held) return;
    for (int b = 0; b < kNumBands; ++b) {
      for (BandField field : {BandField::kType, BandField::kFreq, BandField::kQ, BandField::kGain}) {
        const ParamState& from = params.state[bandIndex(field, source, b)];
        params.state[bandIndex(field, target, b)].set(from.v(), from.s());
      }
      params.bands.store(target, b, params.bands.inputs(source, b));
    }
    BandDesigner& designer = parts->designer();
    designer.copySet(source, target);
    BandTypes types;
    params.bands.types(types);
    designer.publish(types);
    parts->response().linkCopied(source, target);
  }
  for (VstInt32 i = kFltType; i < kPlotRange; ++i) storeParameter(i, params.state[i].v());
}

void Plugin::setPresetNo(int64_t n) {
  CPresetSystemEffect::setPresetNo(n);
  // The curves, the overall response and the zoom skipped their work while
  // the program's values went in: once now, for the whole program.
  ResponseStage& response = parts->response();
  for (int b = 0; b < kNumBands; ++b) response.bandCurves(b);
  response.rebuild();
  if (params.isOn(kAutoZoom)) calcAutoZoom();
  if (CPresetSystemEditor* e = presetEditor()) e->presetChange();
}

void Plugin::calcAutoZoom() {
  if (isLoadingPreset()) return;
  float z;
  if (parts->response().autoZoom(&z)) setParameter(kPlotRange, z);
}

void Plugin::getResponsePt(float** first, float** second) {
  if (first) *first = curves.overall[0];
  if (second) *second = curves.overall[1];
}

void Plugin::getBandResponsePts(float*** first, float*** second) {
  if (first) *first = curves.bandPointers[0];
  if (second) *second = curves.bandPointers[1];
}
