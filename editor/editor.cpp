#include "editor/editor.h"

#include "engine/plugin.h"

Editor::Editor(Plugin* effect) : CPresetSystemEditor(effect) {}

CPresetSystemEditor* Editor::create(Plugin* effect) { return new Editor(effect); }
