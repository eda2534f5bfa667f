#pragma once

#include "editor/editor_layout.h"

class CPresetSystemEditor;
class Plugin;

// VeloraBrisk's window: no resolution selector, the jog and the info area
// lower, and a latency row on the preferences page that acts unseen.
const EditorEdition& briskEditorEdition();
CPresetSystemEditor* createBriskEditor(Plugin* effect);
