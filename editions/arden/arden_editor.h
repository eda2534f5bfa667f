#pragma once

#include "editor/editor_layout.h"

class CPresetSystemEditor;
class Plugin;

// VeloraArden's window: the standard layout with every control.
const EditorEdition& ardenEditorEdition();
CPresetSystemEditor* createArdenEditor(Plugin* effect);
