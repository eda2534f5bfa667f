#include "engine/linear_phase/linear_phase_processing.h"

#include <algorithm>

#include "engine/edition.h"

LinearPhaseProcessing::LinearPhaseProcessing(const EngineCore& core, TransformSizes& sizes,
                                             SectionDesigner& designer, KernelBuilder& kernel)
    : core_(core),
      sizes_(sizes),
      designer_(designer),
      kernel_(kernel),
      members_(core.edition.maxWindowSize, core.resamplerTaps) {}

PathChange LinearPhaseProcessing::pathSettingChanged(int32_t index, int64_t previousStep,
                                                     VstInt32 blockSize) {
  if (index == kLinPhase) return PathChange::kRedesign;
  if (index == kResolution && core_.params.step(kResolution) == previousStep)
    return PathChange::kNone;
  updateWindowAndBlock(blockSize);
  kernel_.calcWindow();
  return PathChange::kResize;
}

void LinearPhaseProcessing::updateWindowAndBlock(VstInt32 blockSize) {
  const ParameterModel& p = core_.params;
  const int64_t n = windowSizeFor(core_.edition, p.step(kQUIL), p.step(kResolution));
  sizes_.windowSize = n;
  sizes_.blockLength = blockLengthOnParameter(p.hostRate.load(), std::max<VstInt32>(blockSize, 0),
                                              p.step(kQUIL), n);
}

void LinearPhaseProcessing::blockSizeChanged(VstInt32 blockSize) {
  const ParameterModel& p = core_.params;
  sizes_.blockLength = blockLengthOnBlockSize(p.hostRate.load(), std::max<VstInt32>(blockSize, 0),
                                              p.step(kQUIL), sizes_.windowSize.load());
  kernel_.republishKernel();  // the frames' new block length
}

LatencyInputs LinearPhaseProcessing::latencyInputs() const {
  const ParameterModel& p = core_.params;
  return LatencyInputs{p.rate(),
                       sizes_.windowSize.load(std::memory_order_relaxed),
                       sizes_.blockLength.load(std::memory_order_relaxed),
                       p.isOn(kPower),
                       p.isOn(kLinPhase),
                       p.isOn(kQUIL),
                       p.latencyMode.load(std::memory_order_relaxed)};
}

LatencyFigures LinearPhaseProcessing::latency() const {
  return computeLatency(core_.edition, latencyInputs());
}

int64_t LinearPhaseProcessing::initialDelay() const {
  return initialDelayFor(core_.edition, latencyInputs());
}

// A frame reads the kernel it runs once, at the call's start: the newest
// one published, with the window size it was built for and the block length
// that goes with it.  A change of either starts the stage afresh.
void LinearPhaseProcessing::beginCall(bool flush) {
  if (flush) members_.clear();
  members_.chain = &designer_.acquire();
  const LinearKernel& k = kernel_.acquire();
  members_.fir.configure(k.windowSize, k.blockLength);
  members_.fir.setKernel(k.spectrum.data());
  firLinear_ = k.linear;
}

bool LinearPhaseProcessing::linPhaseRuns() const {
  return core_.params.isOn(kLinPhase) && firLinear_;
}

LatencyInputs LinearPhaseProcessing::audioLatencyInputs() const {
  LatencyInputs in = latencyInputs();
  in.windowSize = members_.fir.windowSize();
  in.blockLength = members_.fir.blockLength();
  in.linPhase = linPhaseRuns();
  return in;
}

int64_t LinearPhaseProcessing::padding() const {
  return computeLatency(core_.edition, audioLatencyInputs()).padding;
}

const ProcessingMember& LinearPhaseProcessing::member() const {
  return processingMember(
      choosePath(linPhaseRuns(), core_.params.isOn(kQUIL), core_.params.rate()));
}

void LinearPhaseProcessing::process(MemberFrame& frame, float** inputs, float** outputs,
                                    int64_t frames) {
  member().runFloat(members_, frame, inputs, outputs, frames, padding());
}

void LinearPhaseProcessing::process(MemberFrame& frame, double** inputs, double** outputs,
                                    int64_t frames) {
  member().runDouble(members_, frame, inputs, outputs, frames, padding());
}
