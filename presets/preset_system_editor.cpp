#include "presets/preset_system_editor.h"

#include "presets/preset_system_effect.h"

CPresetSystemEffect* CPresetSystemEditor::presetEffect() const {
  return static_cast<CPresetSystemEffect*>(effect);
}

void CPresetSystemEditor::nameChangedExternal(const char* name) {
  if (!name) return;
  showPresetName(name);
  if (const CPresetSystemEffect* fx = presetEffect()) setProgramMenuEntry(fx->getPresetNo(), name);
}
