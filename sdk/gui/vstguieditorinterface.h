// What a frame needs of the editor that owns it.
#pragma once

#include <cstdint>

class DesktopDialogs;

// Milliseconds of a monotonic clock, advancing in steps of 1/60 s.
uint64_t guiDefaultTicks();

class VSTGUIEditorInterface {
 public:
  virtual ~VSTGUIEditorInterface() = default;

  // The gesture bracket around a parameter change.
  virtual void beginEdit(long /*index*/) {}
  virtual void endEdit(long /*index*/) {}
  // The kit's millisecond tick count.
  virtual uint64_t getTicks() const { return guiDefaultTicks(); }
  // File dialogs and alerts; null when the editor offers none.
  virtual DesktopDialogs* getDesktopDialogs() { return nullptr; }
};
