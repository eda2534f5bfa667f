/*
 * Builds a FileDialogRequest from the selector's settings, runs it through the frame's
 * DesktopDialogs and keeps the chosen path in selected. The extensions serve both as the dialog's
 * filters and as the source of the default extension added to save names that lack one. Each run
 * clears the previous choice first, so getSelectedFile answers only for the latest run.
 */
#include "sdk/gui/cfileselector.h"

#include <cstring>

#include "sdk/gui/cframe.h"
#include "sdk/gui/desktop_dialogs.h"

CFileExtension::CFileExtension(const char* description, const char* extension,
                               const char* mimeType, int macType)
    : description(description ? description : ""),
      extension(extension ? extension : ""),
      mimeType(mimeType ? mimeType : ""),
      macType(macType) {}

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style) {
  DesktopDialogs* dialogs = parent ? parent->getDesktopDialogs() : nullptr;
  // No frame, no dialogs, or dialogs that can't show file dialogs all give null, so callers must
  // check.
  if (!dialogs || !dialogs->canRunFileDialogs()) return nullptr;
  return new CNewFileSelector(dialogs, style);
}

bool CNewFileSelector::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CNewFileSelector") == 0) || CBaseObject::isTypeOf(name);
}

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension) {
  defaultExtension = extension.getExtension();
  bool known = false;
  // The default extension joins the filter list unless an entry with the same extension string is
  // already there.
  for (const CFileExtension& e : extensions) known |= e.getExtension() == defaultExtension;
  if (!known) extensions.push_back(extension);
}

void CNewFileSelector::addFileExtension(const CFileExtension& extension) {
  for (const CFileExtension& e : extensions)
    if (e.getExtension() == extension.getExtension()) return;
  extensions.push_back(extension);
}

const char* CNewFileSelector::getSelectedFile(int index) const {
  if (index < 0 || index >= getNumSelectedFiles()) return nullptr;
  return selected[static_cast<size_t>(index)].c_str();
}

bool CNewFileSelector::runModal() {
  selected.clear();
  FileDialogRequest request;
  request.save = style == kSelectSaveFile;
  request.title = title;
  request.initialDirectory = initialDirectory;
  request.defaultName = defaultSaveName;
  if (request.save && !defaultSaveName.empty() && !defaultExtension.empty() &&
      defaultSaveName.find('.') == std::string::npos)
    request.defaultName += "." + defaultExtension;
  for (const CFileExtension& e : extensions)
    request.filters.push_back({e.getDescription(), e.getExtension()});

  std::optional<std::string> path = dialogs->runFileDialog(request);
  // Cancel, an empty answer or a path ending in '/' (a folder) count as no choice.
  if (!path || path->empty() || path->back() == '/') return false;
  std::string chosen = *path;
  if (request.save && !defaultExtension.empty()) {
    // A saved name without an extension gets the default one.
    size_t slash = chosen.rfind('/');
    // Only the last path component is checked, so '/music/a.b/song' still becomes
    // '/music/a.b/song' plus the default extension.
    std::string name = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.find('.') == std::string::npos) chosen += "." + defaultExtension;
  }
  selected.push_back(chosen);
  return true;
}
