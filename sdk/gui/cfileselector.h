// The file selector: open or save, a title, file-type filters, a default
// name and extension, a start folder, a modal run and the chosen path.
// It goes through the editor's DesktopDialogs; create() answers null when
// there is none that can show file dialogs.
#pragma once

#include <string>
#include <vector>

#include "sdk/gui/cbaseobject.h"

class CFrame;
class DesktopDialogs;

class CFileExtension {
 public:
  CFileExtension(const char* description, const char* extension, const char* mimeType = nullptr,
                 int macType = 0);
  const std::string& getDescription() const { return description; }
  const std::string& getExtension() const { return extension; }
  const std::string& getMimeType() const { return mimeType; }
  int getMacType() const { return macType; }

 private:
  std::string description;
  std::string extension;
  std::string mimeType;
  int macType;
};

class CNewFileSelector : public CBaseObject {
 public:
  enum Style { kSelectFile = 0, kSelectSaveFile };

  static CNewFileSelector* create(CFrame* parent, Style style = kSelectFile);

  void setTitle(const char* text) { title = text ? text : ""; }
  void setInitialDirectory(const char* path) { initialDirectory = path ? path : ""; }
  void setDefaultSaveName(const char* name) { defaultSaveName = name ? name : ""; }
  // The extension a saved name gets when it has none.
  void setDefaultExtension(const CFileExtension& extension);
  void addFileExtension(const CFileExtension& extension);
  // Only a single file can be chosen; more is refused.
  void setAllowMultiFileSelection(bool state) { allowMultiple = state; }

  // Runs the dialog; true when a file was chosen.
  bool runModal();
  int getNumSelectedFiles() const { return static_cast<int>(selected.size()); }
  const char* getSelectedFile(int index) const;

  bool isTypeOf(const char* name) const override;

 private:
  CNewFileSelector(DesktopDialogs* dialogs, Style style) : dialogs(dialogs), style(style) {}

  DesktopDialogs* dialogs;
  Style style;
  std::string title;
  std::string initialDirectory;
  std::string defaultSaveName;
  std::string defaultExtension;
  std::vector<CFileExtension> extensions;
  bool allowMultiple = false;
  std::vector<std::string> selected;
};
