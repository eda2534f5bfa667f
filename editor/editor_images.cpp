/*
 * Loads the edition's window images by resource id, once each, and drops the map's references on
 * destruction. Load stops at the first image that fails, keeping those already held.
 */
#include "editor/editor_images.h"

#include "sdk/gui/cbitmap.h"

namespace {
constexpr long kLinPhaseImage = 157;
constexpr long kResolutionImage = 159;
}  // namespace

EditorImages::~EditorImages() {
  for (auto& [id, image] : images) image->forget();
}

std::vector<long> EditorImages::idsFor(const EditorEdition& edition) {
  std::vector<long> ids;
  for (long id = 128; id <= 154; ++id) ids.push_back(id);
  if (edition.layout.linPhaseButton) ids.push_back(kLinPhaseImage);
  ids.push_back(158);
  if (edition.layout.resolution) ids.push_back(kResolutionImage);
  for (long id = 160; id <= 162; ++id) ids.push_back(id);
  return ids;
}

bool EditorImages::load(const EditorEdition& edition) {
  for (long id : idsFor(edition)) {
    // Skipping held ids lets a repeated load retry only what is still missing.
    if (images.count(id)) continue;
    auto* image = new CBitmap(id);
    if (!image->isLoaded()) {
      image->forget();
      return false;
    }
    images[id] = image;
  }
  return true;
}

CBitmap* EditorImages::operator[](long id) const {
  auto it = images.find(id);
  return it == images.end() ? nullptr : it->second;
}
