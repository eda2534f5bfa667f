#include "editor.h"

#include "plugin.h"

Editor::Editor(Plugin* effect) : CPresetSystemEditor(effect) {}

CPresetSystemEditor* Editor::create(Plugin* effect) { return new Editor(effect); }
