// The design pass (band designs, curves, the overall response, the zoom and
// the hand-over), and what asks for it from the editor and the preset
// system: band edits, the channel link, program recall, the auto-zoom.
#include <cmath>

#include "engine/plugin.h"
#include "presets/preset_system_editor.h"

namespace {

// The bands whose two sets hold different values.
uint32_t bandsApart(const DesignInputs& in) {
  uint32_t bands = 0;
  for (int b = 0; b < kNumBands; ++b)
    if (in.bands[0][b] != in.bands[1][b]) bands |= designBand(b);
  return bands;
}

}  // namespace

bool Plugin::readInputs(DesignInputs* in) const {
  uint64_t mark;
  if (!designs.beginRead(&mark) || isLoadingPreset()) return false;
  for (int set = 0; set < kNumBandSets; ++set)
    for (int b = 0; b < kNumBands; ++b) {
      in->bands[set][b] = params.bands.inputs(set, b);
      in->types[set][b] = in->bands[set][b].type;
    }
  in->linked = params.channel.load(std::memory_order_relaxed) == kChannelLink;
  in->soloMask = params.soloMask.load(std::memory_order_relaxed);
  in->hostRate = params.rate();
  in->quil = params.isOn(kQUIL);
  in->linPhase = params.isOn(kLinPhase);
  in->autoZoom = params.isOn(kAutoZoom);
  in->windowSize = params.windowSize.load(std::memory_order_relaxed);
  in->blockLength = params.blockLength.load(std::memory_order_relaxed);
  in->flushes = flushCount;
  return designs.endRead(mark);
}

bool Plugin::designPass(uint32_t jobs) {
  DesignInputs in;
  if (!readInputs(&in)) return false;
  if (jobs & kDesignFlush) in.flushes = flush();
  in.recall = (jobs & kDesignRecall) != 0;
  BandDesigner& designer = parts->designer();
  ResponseStage& response = parts->response();
  in.internalRate = designer.internalSampleRate(in.hostRate, in.quil, in.linPhase);

  uint32_t bands = jobs & kDesignBandsMask;
  // The curves are drawn with the twiddle set of the rate the bands are
  // designed at.
  const int group = twiddleGroupFor(static_cast<float>(in.internalRate));
  if (group != twiddles.currentIndex()) {
    getTwiddle(static_cast<float>(in.internalRate));
    bands = kDesignAllBands;
  }
  // While linked both channels sound the first set, whatever the second
  // holds (a value written alone, a chunk, values set one by one); outside
  // LINK each set sounds its own.  Where the sets differ, entering or
  // leaving LINK changes the second set's design.
  if (in.linked != designedLinked) bands |= bandsApart(in);
  if (in.linked)
    for (int b = 0; b < kNumBands; ++b) {
      in.bands[1][b] = in.bands[0][b];
      in.types[1][b] = in.types[0][b];
    }
  // A link copies the designs of the time; bands designed in the same pass
  // follow it in both sets.
  for (int source = 0; source < kNumBandSets; ++source)
    if (jobs & (source == 0 ? kDesignLinkFirst : kDesignLinkSecond)) {
      designer.copySet(source, 1 - source);
      response.linkCopied(source, 1 - source);
    }
  for (int b = 0; b < kNumBands; ++b)
    if (bands & designBand(b))
      for (int set = 0; set < kNumBandSets; ++set)
        designer.design(set, b, in.bands[set][b], in.internalRate, in.muted(b));
  for (int b = 0; b < kNumBands; ++b)
    if (bands & designBand(b)) response.bandCurves(b, in);
  response.overall(in, bands != 0, (jobs & kDesignRebuild) != 0);
  // Only new designs, a link or a rebuild change the curves; a pass that
  // only flushes, hands over or zooms leaves them (and their zoom) as they
  // were.  A kernel a path setting makes stale before its own pass runs is
  // followed by that pass, which designs every band.
  const bool curvesChanged =
      bands || (jobs & (kDesignLinkFirst | kDesignLinkSecond | kDesignRebuild));
  if ((in.autoZoom && curvesChanged) || (jobs & (kDesignZoom | kDesignApplyZoom))) {
    const float zoom = response.autoZoom(in);
    publishedZoom.store(zoom);
    if (jobs & kDesignApplyZoom) setParameter(kPlotRange, zoom);
  }
  if (curvesChanged || (jobs & (kDesignPublish | kDesignFlush))) parts->processing().publish(in);
  // The curves as this pass leaves them, whole, for the editor's plot,
  // which redraws when new ones arrive.
  if (curvesChanged) curves.publish();
  designedLinked = in.linked;
  return true;
}

void Plugin::editBand(long band, float value, BandField field) {
  if (band < 0 || band >= kNumBands || std::isnan(value)) return;
  const float v = std::fmin(std::fmax(value, 0.0f), 1.0f);
  double design = 0.0;
  switch (field) {
    case BandField::kFreq:
      design = static_cast<double>(static_cast<float>(20.0 * std::pow(10.0, static_cast<double>(3.0f * v))));
      break;
    case BandField::kGain:
      design = static_cast<double>((v - 0.5f) * static_cast<float>(parts->designer().gainScaleDb()));
      break;
    default:
      design = static_cast<double>(v);
      break;
  }
  const int64_t view = params.channel.load();
  const bool mono = inputChannels.load() == 1;
  const bool writeFirst = view == kChannelLeft || view == kChannelLink || mono;
  const bool writeSecond = (view == kChannelRight || view == kChannelLink) && !mono;
  {
    const DesignWorker::Change change(designs);
    auto write = [&](int set) {
      // Into the program before the engine, as a host's write goes.
      const VstInt32 index = bandIndex(field, set, static_cast<int>(band));
      CPresetSystemEffect::setParameter(index, v);
      orderProgramAndEngine();
      params.state[index].set(v, 0);
      params.bands.storeField(field, set, static_cast<int>(band), design);
    };
    if (writeFirst) write(0);
    if (writeSecond) write(1);
  }
  if (field == BandField::kFreq && locator.locatedBand() == band) locator.calcLocateFreqFlt();
  designs.request(designBand(static_cast<int>(band)));
  if (writeFirst) announceValue(bandIndex(field, 0, static_cast<int>(band)), v);
  if (writeSecond) announceValue(bandIndex(field, 1, static_cast<int>(band)), v);
}

void Plugin::freqChanged(long band, float value) { editBand(band, value, BandField::kFreq); }
void Plugin::gainChanged(long band, float value) { editBand(band, value, BandField::kGain); }
void Plugin::qChanged(long band, float value) { editBand(band, value, BandField::kQ); }

// The values here; the designs, curves and kernel lane are copied by the
// design thread.
void Plugin::setLink() {
  const int source = params.channel.load() == kChannelLeft ? 0 : 1;
  const int target = 1 - source;
  {
    const DesignWorker::Change change(designs);
    for (int b = 0; b < kNumBands; ++b) {
      for (BandField field : {BandField::kType, BandField::kFreq, BandField::kQ, BandField::kGain}) {
        const ParamState& from = params.state[bandIndex(field, source, b)];
        params.state[bandIndex(field, target, b)].set(from.v(), from.s());
      }
      params.bands.store(target, b, params.bands.inputs(source, b));
    }
  }
  designs.request(source == 0 ? kDesignLinkFirst : kDesignLinkSecond);
  for (VstInt32 i = kFltType; i < kPlotRange; ++i) storeParameter(i, params.state[i].v());
}

void Plugin::setPresetNo(int64_t n) {
  bool applied;
  {
    // The program's values go in as one change: no pass designs half of it.
    const DesignWorker::Change change(designs);
    designs.request(kDesignRecall);
    applied = applyProgram(n);
  }
  // One pass for the whole program: every band, the overall response anew
  // and, with AutoZoom on, the zoom.
  designs.request(kDesignAllBands | kDesignRebuild |
                  (params.isOn(kAutoZoom) ? kDesignApplyZoom : 0u));
  if (CPresetSystemEditor* e = presetEditor()) e->presetChange();
  // The host hears of it once the change is over: a host whose callback
  // waits for a thread of its own that waits for our designs (an offline
  // render, a suspend) would otherwise wait for good.
  if (applied) announceProgram();
}

// While AutoZoom is on every pass that changes the curves publishes their zoom; else
// the design thread computes it and sets it.
void Plugin::calcAutoZoom() {
  if (isLoadingPreset()) return;
  if (params.isOn(kAutoZoom))
    setParameter(kPlotRange, publishedZoom.load());
  else
    designs.request(kDesignApplyZoom);
}

void Plugin::getResponsePt(float** first, float** second) {
  if (first) *first = curves.displayOverall(0);
  if (second) *second = curves.displayOverall(1);
}

void Plugin::getBandResponsePts(float*** first, float*** second) {
  if (first) *first = curves.displayBands(0);
  if (second) *second = curves.displayBands(1);
}
