// The factory the exported entry of VeloraArden.so calls (in the module
// itself, so tests may link several editions' libraries).
#include "editions/arden/arden_edition.h"
#include "engine/plugin.h"

// The exported entry has asked the host for its version already.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  return createArden(audioMaster);
}
