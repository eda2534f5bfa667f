// A VeloraArden effect created the way the exported entry creates it, with a
// host callback that records what the effect tells its host.
#pragma once

#include "editions/arden/arden_edition.h"
#include "tests/support/effect_test_base.h"
#include "tests/support/linear_phase_access.h"

class EffectTest : public EffectTestBase {
 protected:
  Plugin* makePlugin() override { return createArden(&RecordingHost::callback); }
  // The linear-phase parts: designed sections, the last kernel built, sizes.
  const CoefficientTables& coefficients() { return linearPhaseParts(*plugin).sections().tables(); }
  const LinearKernel& builtKernel() { return linearPhaseParts(*plugin).kernel().builtKernel(); }
  int64_t windowSize() { return plugin->getWindowSize(); }
  int64_t firBlockLength() { return plugin->getFirBlockLength(); }
};
