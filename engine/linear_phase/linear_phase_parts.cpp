/*
 * Creates the linear-phase engine parts over the given engine core.
 */
#include "engine/linear_phase/linear_phase_parts.h"

std::unique_ptr<EngineParts> makeLinearPhaseParts(const EngineCore& core) {
  return std::make_unique<LinearPhaseParts>(core);
}
