/*
 * Runs VeloraCove's audio side through a handover between the design thread and the audio thread.
 * publish fills the back buffer with band chains for both the plain and the double-rate path, the
 * path the settings choose, its warm-up and the flush count, then publishes it. Each processing
 * call first runs beginCall, which acquires the latest design and applies its band restarts to
 * both paths' states. process or bypass then hands the block to runCove, or feeds the history and
 * passes the dry signal through with the fixed latency.
 */
#include "editions/cove/cove_processing.h"

#include "editions/cove/cove_designer.h"
#include "engine/member_frame.h"

// design_ starts at the handover's current buffer, so it points at a design even before the first
// beginCall.
CoveProcessing::CoveProcessing(const EngineCore& core, const CoveDesigner& designer)
    : core_(core), designer_(designer), design_(&handover_.current()) {
  members_.clear();
}

PathChange CoveProcessing::pathSettingChanged(int32_t index, int64_t /*previousStep*/,
                                              VstInt32 /*blockSize*/) {
  // Only QUIL can change the internal rate and with it the path; every other setting leaves the
  // running path as it is.
  return index == kQUIL ? PathChange::kRedesign : PathChange::kNone;
}

// The double-rate member's 31 samples are its own delay; the others' are
// the latency delay line's.
LatencyFigures CoveProcessing::latency() const {
  const ParameterModel& p = core_.params;
  // Double rate only when Power is on and QUIL makes the internal rate differ from the host's;
  // with Power off, own is 0 and the delay line supplies all 31 samples.
  const bool twiceRate = p.isOn(kPower) && coveInternalSampleRate(p.rate(), p.isOn(kQUIL)) != p.rate();
  const int64_t own = twiceRate ? kCoveLatency : 0;
  return {kCoveLatency, own, kCoveLatency - own};
}

void CoveProcessing::publish(const DesignInputs& in) {
  CoveDesign& next = handover_.backBuffer();
  // The double-rate path is chosen whenever the designer's internal rate is not the host rate.
  next.path = in.internalRate != in.hostRate ? kCoveTwiceRate : kCovePlain;
  next.chains[next.path].build(designer_.stage(0), designer_.stage(1), in.types);
  next.restarts = restartMarker_.mark(in, {&designer_.stage(0), &designer_.stage(1)});
  const CovePath other = next.path == kCovePlain ? kCoveTwiceRate : kCovePlain;
  // The path not chosen is also designed, at its own rate (twice the host's for the double-rate
  // path), into the design thread's scratch tables, so both chains in the design are current.
  designCoveStages(in, other == kCoveTwiceRate ? 2.0 * in.hostRate : in.hostRate, otherStages_);
  next.chains[other].build(otherStages_[0], otherStages_[1], in.types);
  // The warm-up is measured on the chosen path's chain and given in host samples.
  next.warmUp = CovePathSwitch::warmUpFor(next.chains[next.path], next.path, in.hostRate);
  next.flushes = in.flushes;
  // Publishing comes last, so the back buffer becomes visible only after every field is written.
  handover_.publish();
}

uint64_t CoveProcessing::beginCall() {
  design_ = &handover_.acquire();
  // Restarts go to both paths' band states, since both may run while the output fades between
  // them.
  restarts_.apply(design_->restarts, {&members_.bands[kCovePlain], &members_.bands[kCoveTwiceRate]});
  return design_->flushes;
}

template <typename Sample>
void CoveProcessing::run(MemberFrame& frame, Sample** inputs, Sample** outputs, int64_t frames) {
  runCove(members_, *block_, *design_, core_.resamplerTaps, frame, inputs, outputs, frames);
}

template <typename Sample>
void CoveProcessing::runBypass(MemberFrame& frame, Sample** inputs, Sample** outputs,
                               int64_t frames) {
  // Bypass still feeds the Cove history before delaying the dry signal by kCoveLatency, so the
  // latency matches the processed path's.
  feedCoveHistory(members_, *block_, *design_, frame, inputs, outputs, frames);
  frame.bypass(inputs, outputs, frames, kCoveLatency);
}

void CoveProcessing::process(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) {
  run(frame, inputs, outputs, frames);
}

void CoveProcessing::process(MemberFrame& frame, double** inputs, double** outputs,
                             int64_t frames) {
  run(frame, inputs, outputs, frames);
}

void CoveProcessing::bypass(MemberFrame& frame, float** inputs, float** outputs, int64_t frames) {
  runBypass(frame, inputs, outputs, frames);
}

void CoveProcessing::bypass(MemberFrame& frame, double** inputs, double** outputs,
                            int64_t frames) {
  runBypass(frame, inputs, outputs, frames);
}
