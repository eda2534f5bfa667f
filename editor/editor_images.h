// The images one window uses, each loaded once and shared: the controls take
// their own references, and this set drops its references when it goes.
#pragma once

#include <map>
#include <vector>

#include "editor/editor_layout.h"

class CBitmap;

class EditorImages {
 public:
  EditorImages() = default;
  ~EditorImages();
  EditorImages(const EditorImages&) = delete;
  EditorImages& operator=(const EditorImages&) = delete;

  // Loads every image the edition's window shows; false when one is missing.
  bool load(const EditorEdition& edition);
  // The image of that resource id, or null when it was not loaded.
  CBitmap* operator[](long id) const;

  // The ids the edition's window shows (the preset bar's are its own).
  static std::vector<long> idsFor(const EditorEdition& edition);

 private:
  std::map<long, CBitmap*> images;
};
