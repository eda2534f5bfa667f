#include "engine/linear_phase/linear_phase_processing.h"

#include <algorithm>

#include "engine/edition.h"

LinearPhaseProcessing::LinearPhaseProcessing(const EngineCore& core, SectionDesigner& designer,
                                             KernelBuilder& kernel)
    : core_(core),
      designer_(designer),
      kernel_(kernel),
      design_(&handover_.current()),
      members_(core.resamplerTaps) {}

PathChange LinearPhaseProcessing::pathSettingChanged(int32_t index, int64_t previousStep,
                                                     VstInt32 blockSize) {
  if (index == kLinPhase) return PathChange::kRedesign;
  if (index == kResolution && core_.params.step(kResolution) == previousStep)
    return PathChange::kNone;
  const ParameterModel& p = core_.params;
  const int64_t windowSize = p.windowSize.load(), blockLength = p.blockLength.load();
  updateWindowAndBlock(blockSize);
  // QUIL written again (a program recalled, a host restoring or playing
  // automation) may leave both sizes as they were: suspending then would
  // only cut the audio in flight, up to the whole latency, out of the music.
  if (p.step(index) == previousStep && p.windowSize.load() == windowSize &&
      p.blockLength.load() == blockLength)
    return PathChange::kNone;
  return PathChange::kResize;
}

void LinearPhaseProcessing::updateWindowAndBlock(VstInt32 blockSize) {
  ParameterModel& p = core_.params;
  const int64_t n = windowSizeFor(core_.edition, p.step(kQUIL), p.step(kResolution));
  p.windowSize = n;
  p.blockLength = blockLengthOnParameter(p.hostRate.load(), std::max<VstInt32>(blockSize, 0),
                                              p.step(kQUIL), n);
}

bool LinearPhaseProcessing::blockSizeChanged(VstInt32 blockSize) {
  ParameterModel& p = core_.params;
  p.blockLength = blockLengthOnBlockSize(p.hostRate.load(), std::max<VstInt32>(blockSize, 0),
                                         p.step(kQUIL), p.windowSize.load());
  return true;  // the frames' new block length
}

LatencyInputs LinearPhaseProcessing::latencyInputs() const {
  const ParameterModel& p = core_.params;
  return LatencyInputs{p.rate(),
                       p.windowSize.load(std::memory_order_relaxed),
                       p.blockLength.load(std::memory_order_relaxed),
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

void LinearPhaseProcessing::publish(const DesignInputs& in) {
  const LinearKernel& built = kernel_.builtKernel();
  if (built.blockLength != std::min(in.blockLength, 2 * built.windowSize))
    kernel_.publishKernel();
  // New sizes get new buffers, here; the audio thread lets go of the old
  // ones when it takes a unit with the new, and the last slot that names
  // them frees them here too.  Made before the slot is filled: running out
  // of memory leaves it with a kernel and sizes that belong together.
  if (!firWorkspace_ || firWorkspace_->windowSize != built.windowSize ||
      firWorkspace_->blockLength != built.blockLength)
    firWorkspace_ = std::make_shared<FirWorkspace>(built.windowSize, built.blockLength);
  PathDesign& next = handover_.backBuffer();
  // The slots take turns: each copies a kernel it does not have yet.
  if (next.kernel.generation != built.generation) next.kernel.copyFrom(built);
  next.chain.build(designer_.tables(), in.types);
  next.restarts = restartMarker_.mark(in, {&designer_.tables()});
  next.firWorkspace = firWorkspace_;
  next.hostRate = in.hostRate;
  next.quil = in.quil;
  next.linPhase = in.linPhase && built.linear;
  next.flushes = in.flushes;
  handover_.publish();
}

// A block runs the kernel of the unit taken at the call's start, in the
// workspace made for the window size it was built for and the block length
// that goes with it.  New sizes start the FIR stage afresh.
uint64_t LinearPhaseProcessing::beginCall() {
  design_ = &handover_.acquire();
  members_.chain = &design_->chain;
  restarts_.apply(design_->restarts, {&members_.bands});
  members_.fir.use(design_->firWorkspace.get());
  members_.fir.setKernel(design_->kernel.partitions.data());
  return design_->flushes;
}

LatencyInputs LinearPhaseProcessing::audioLatencyInputs() const {
  LatencyInputs in = latencyInputs();
  in.hostRate = design_->hostRate;
  in.windowSize = members_.fir.windowSize();
  in.blockLength = members_.fir.blockLength();
  in.linPhase = design_->linPhase;
  in.quil = design_->quil;
  return in;
}

int64_t LinearPhaseProcessing::padding(bool power) const {
  LatencyInputs in = audioLatencyInputs();
  in.power = power;
  return computeLatency(core_.edition, in).padding;
}

const ProcessingMember& LinearPhaseProcessing::member() {
  const MemberPath path = choosePath(design_->linPhase, design_->quil, design_->hostRate);
  const bool fir = runsFirStage(path);
  // The FIR stage kept the blocks and sums of the audio before while the
  // IIR or the Power-off member ran, and the band chain its states while
  // the FIR stage or the Power-off member ran: each starts again from empty.
  const bool firRan = ranPath_ && runsFirStage(*ranPath_);
  const bool bandsRan = ranPath_ && !firRan;
  if (fir && !firRan) members_.fir.clear();
  if (!fir && !bandsRan) members_.bands.clear();
  if (runsResamplers(path) && ranPath_ != path) members_.resampler.clear();
  ranPath_ = path;
  return processingMember(path);
}

void LinearPhaseProcessing::process(MemberFrame& frame, float** inputs, float** outputs,
                                    int64_t frames) {
  member().runFloat(members_, frame, inputs, outputs, frames, padding(true));
}

void LinearPhaseProcessing::process(MemberFrame& frame, double** inputs, double** outputs,
                                    int64_t frames) {
  member().runDouble(members_, frame, inputs, outputs, frames, padding(true));
}

void LinearPhaseProcessing::bypass(MemberFrame& frame, float** inputs, float** outputs,
                                  int64_t frames) {
  ranPath_.reset();
  Processing::bypass(frame, inputs, outputs, frames);
}

void LinearPhaseProcessing::bypass(MemberFrame& frame, double** inputs, double** outputs,
                                  int64_t frames) {
  ranPath_.reset();
  Processing::bypass(frame, inputs, outputs, frames);
}
