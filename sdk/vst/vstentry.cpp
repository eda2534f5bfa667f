// The exported entry of a plug-in .so: asks the host for its interface
// version and creates the edition's effect.  Older Linux hosts look the
// entry up as "main"; the second function carries that name as its
// assembler label so that no C++ rule about main applies.
#include "sdk/vst/audioeffect.h"

namespace {

AEffect* createEffect(audioMasterCallback audioMaster) {
  if (!audioMaster) return nullptr;
  try {
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  return createEffect(audioMaster);
}

__attribute__((visibility("default"))) AEffect* veloraLegacyMain(audioMasterCallback audioMaster)
    __asm__("main");
AEffect* veloraLegacyMain(audioMasterCallback audioMaster) { return createEffect(audioMaster); }

}
