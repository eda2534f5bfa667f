// The factory the exported entry of VeloraBrisk.so calls (in the module
// itself, so tests may link several editions' libraries).
#include "editions/brisk/brisk_edition.h"
#include "engine/plugin.h"

// The exported entry has asked the host for its version already.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  return createBrisk(audioMaster);
}
