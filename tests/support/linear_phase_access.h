// The linear-phase parts of a VeloraArden (or VeloraBrisk) effect, for tests
// and benchmarks that look at its designs, kernel and sizes.
#pragma once

#include "engine/linear_phase/linear_phase_parts.h"
#include "engine/plugin.h"

inline LinearPhaseParts& linearPhaseParts(Plugin& plugin) {
  return dynamic_cast<LinearPhaseParts&>(plugin.engineParts());
}
