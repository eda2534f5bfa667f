// Renders an edition's editor window offscreen into a PNG, as the host
// would first show it with one of the factory programs chosen (used for the
// pictures in docs/):
//   editor_snapshot OUT.png [arden|brisk|cove]
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editions/arden/arden_edition.h"
#include "editions/brisk/brisk_edition.h"
#include "editions/cove/cove_edition.h"
#include "editor/editor.h"
#include "engine/plugin.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"
#include "tests/support/temp_folder.h"

namespace {

VstIntPtr answerHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int64_t kShownProgram = 7;  // "Car Audio": five bands

}  // namespace

int main(int argc, char** argv) {
  // Settings of its own: the picture never depends on, or changes, the
  // user's saved preferences.
  const ScopedConfigHome configHome;
  const struct {
    const char* name;
    Plugin* (*create)(audioMasterCallback);
  } editions[] = {{"arden", &createArden}, {"brisk", &createBrisk}, {"cove", &createCove}};
  Plugin* (*create)(audioMasterCallback) = argc == 2 ? &createArden : nullptr;
  for (const auto& e : editions)
    if (argc == 3 && std::strcmp(argv[2], e.name) == 0) create = e.create;
  if (!create) {
    std::fprintf(stderr, "usage: %s OUT.png [arden|brisk|cove]\n", argv[0]);
    return 2;
  }
  Plugin* plugin = create(&answerHost);
  AEffect* effect = plugin->getAeffect();
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
  // A factory program with several bands on, so that the plot shows
  // curves and handles.
  plugin->setPresetNo(kShownProgram);
  plugin->waitForDesigns();
  auto* editor = static_cast<Editor*>(plugin->getEditor());
  bool written = false;
  uint64_t ticks = 1000000;
  editor->setTickSource([&] { return ticks; });
  editor->idle();  // takes up the clock
  if (editor->open(nullptr)) {
    // A working idle step takes up the designs' curves.
    ticks += 1000;
    editor->idle();
    editor->doIdleStuff();
    auto* screen = static_cast<HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    written = screen->writePNG(argv[1]);
    editor->close();
  }
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  if (!written) {
    std::fprintf(stderr, "cannot render the editor into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
