// The factory the exported entry of VeloraBrisk.so calls (in the module
// itself, so tests may link several editions' libraries).
#include "editions/brisk/brisk_edition.h"
#include "engine/plugin.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
    return nullptr;
  return createBrisk(audioMaster);
}
