// Editor-side base of the preset system.  It exists for the effect's whole
// life, with or without a window: chunks, preset and bank files, defaults and
// memories reach the store through it.
#pragma once

#include "aeffguieditor.h"

class CPresetSystemEffect;

class CPresetSystemEditor : public AEffGUIEditor {
 public:
  explicit CPresetSystemEditor(CPresetSystemEffect* effect);
  ~CPresetSystemEditor() override = default;

  CPresetSystemEffect* presetEffect() const;

  // The host renamed the current program; the preset bar shows it.
  virtual void nameChangedExternal(const char* name);
  // Applies the default bank and program and recalls the last paths.
  virtual void loadDefaults();

  // A program was applied to the engine.
  virtual void presetChange() {}
  // The host's speaker arrangement is one input and one output.
  virtual void setMono(bool /*mono*/) {}
};
