/*
 * Builds the VeloraCove edition's engine parts around the shared engine core.
 */
#include "editions/cove/cove_parts.h"

std::unique_ptr<EngineParts> makeCoveParts(const EngineCore& core) {
  return std::make_unique<CoveParts>(core);
}
