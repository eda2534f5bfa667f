// VeloraCove.so's effect: what the exported entry creates.
#include "editions/cove/cove_edition.h"
#include "engine/plugin.h"

// The exported entry has asked the host for its version already.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  return createCove(audioMaster);
}
