// The edition's preferences file, any bytes: the default bank and program,
// the memories and the path memory are loaded from whatever it holds.
#include <fstream>
#include <string>

#include "platform/folders.h"
#include "tests/fuzz/fuzz_effect.h"
#include "platform/preferences.h"

namespace {

// Resolved once: the effect must exist first so that the preferences path lands in its temporary
// folder, and the parent folder (everything before the last '/') is created so the input can be
// written there.
const std::string& preferencesFile() {
  static const std::string path = [] {
    fuzz::effect();  // sets the private preferences folder
    const Preferences prefs(ardenEdition().bundleId);
    makeDirectories(prefs.filePath().substr(0, prefs.filePath().rfind('/')));
    return prefs.filePath();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs over 1 << 20 bytes are ignored.
  if (size > 1 << 20) return 0;
  {
    // Truncating overwrites the previous input; the stream closes at the end of the block, so the
    // bytes are written before the loaders read them.
    std::ofstream out(preferencesFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CPresetSystemEditor& e = fuzz::editor();
  for (bool (CPresetSystemEditor::*load)() : {&CPresetSystemEditor::loadDefaultBank,
                                              &CPresetSystemEditor::loadDefaultPreset,
                                              &CPresetSystemEditor::recallA,
                                              &CPresetSystemEditor::recallB}) {
    // Each loader is checked on its own: a refused load must leave the programs exactly as they
    // were, and any load must leave every value in 0..1.
    const fuzz::State before = fuzz::State::now();
    const bool applied = (e.*load)();
    fuzz::checkAfter(before, applied);
  }
  e.recallPathsAndFilenames();
  // A strlen below kPathSize means each recalled path ended within its buffer.
  fuzz::check(std::strlen(e.currentDirectory()) < CPresetSystemEditor::kPathSize &&
                  std::strlen(e.lastBankFile()) < CPresetSystemEditor::kPathSize &&
                  std::strlen(e.lastPresetFile()) < CPresetSystemEditor::kPathSize,
              "a recalled path longer than its buffer");
  return 0;
}
