// The plug-in's editor.  It exists for the effect's whole life; its window
// opens and closes with the host's editor calls.
#pragma once

#include "presets/preset_system_editor.h"

class Plugin;

class Editor : public CPresetSystemEditor {
 public:
  explicit Editor(Plugin* effect);
  ~Editor() override = default;

  static CPresetSystemEditor* create(Plugin* effect);
};
