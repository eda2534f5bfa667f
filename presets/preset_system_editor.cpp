#include "preset_system_editor.h"

#include "preset_system_effect.h"

CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* effect) : AEffGUIEditor(effect) {}

CPresetSystemEffect* CPresetSystemEditor::presetEffect() const {
  return static_cast<CPresetSystemEffect*>(effect);
}

void CPresetSystemEditor::nameChangedExternal(const char* /*name*/) {}

void CPresetSystemEditor::loadDefaults() {}
