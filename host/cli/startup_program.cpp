#include "host/cli/startup_program.h"

#include "platform/preferences.h"
#include "presets/stored_default_keys.h"
#include "sdk/vst/aeffect.h"

namespace {

struct EditionPreferences {
  int32_t uniqueId;
  const char* domain;
};

// Each edition's preferences domain, by its unique ID.
constexpr EditionPreferences kEditions[] = {
    {fourCharCode("Vxa1"), "com.vantor.VeloraArden"},
    {fourCharCode("Vxb1"), "com.vantor.VeloraBrisk"},
    {fourCharCode("Vxc1"), "com.vantor.VeloraCove"},
};

}  // namespace

std::string startupProgramOrigin(PluginHost& host) {
  const std::string origin = "the plug-in's start-up program";
  for (const EditionPreferences& edition : kEditions) {
    if (edition.uniqueId != host.uniqueId()) continue;
    const Preferences preferences(edition.domain);
    if (preferences.copyData(kDefaultPresetKey)) return origin + ": its stored default program";
    if (preferences.copyData(kDefaultBankKey))
      return origin + ": program 0 of its stored default bank";
    return origin + ": its factory program 0";
  }
  return origin;
}
