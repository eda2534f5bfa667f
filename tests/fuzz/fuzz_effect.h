// The effect the fuzz targets feed: one VeloraArden engine with its editor
// per process, a host that answers only the version query, and preferences
// in a private temporary folder.  After every input the targets check that
// a refused reading changed nothing and that every stored value is in 0..1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "engine/plugin.h"
#include "presets/preset_system_editor.h"

namespace fuzz {

inline VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

inline Plugin& effect() {
  static Plugin* plugin = [] {
    static char folder[] = "/tmp/velora-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    return createArden(&host);
  }();
  return *plugin;
}

inline CPresetSystemEditor& editor() { return *effect().presetEditor(); }

struct State {
  std::vector<PresetRecord> store;
  int64_t current = 0;

  static State now() {
    Plugin& p = effect();
    // What an input asked of the design thread (with AutoZoom on, a program
    // recall sets the plot's zoom once its curves exist) belongs to that
    // input, not to the next one.
    p.waitForDesigns();
    return State{std::vector<PresetRecord>(p.presets(), p.presets() + kNumPrograms),
                 p.getPresetNo()};
  }
  bool operator==(const State& o) const {
    return current == o.current &&
           std::memcmp(store.data(), o.store.data(), store.size() * sizeof(PresetRecord)) == 0;
  }
};

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// After any input: the store holds only values in 0..1; after a refusal,
// exactly what it held before.
inline void checkAfter(const State& before, bool applied) {
  const State after = State::now();
  if (!applied) check(after == before, "a refused input changed the programs");
  for (const PresetRecord& r : after.store)
    for (float v : r.values) check(v >= 0.0f && v <= 1.0f, "a stored value outside 0..1");
}

}  // namespace fuzz
