#pragma once

#include "editor/editor_layout.h"

class CPresetSystemEditor;
class Plugin;

// VeloraCove's window: no LinPhase button and no resolution selector, the
// QUIL button, the jog and the info area moved, nothing about latency, and
// a Q for the 12 dB/oct cuts.
const EditorEdition& coveEditorEdition();
CPresetSystemEditor* createCoveEditor(Plugin* effect);
