// VeloraCove.so's effect: what the exported entry creates.
#include "editions/cove/cove_edition.h"
#include "engine/plugin.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
    return nullptr;
  return createCove(audioMaster);
}
