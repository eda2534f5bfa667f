// File dialogs and alerts.  The editor holds one DesktopDialogs; the frame
// reaches it through the editor, so tests put a fake in its place without
// any global state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FileDialogFilter {
  std::string description;  // e.g. "Vantor Preset"
  std::string extension;    // without the dot, e.g. "vtp"
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string initialDirectory;  // may be empty
  std::string defaultName;       // proposed file name (save)
  std::vector<FileDialogFilter> filters;
};

class DesktopDialogs {
 public:
  virtual ~DesktopDialogs() = default;
  // File dialogs can be shown at all.
  virtual bool canRunFileDialogs() = 0;
  // Runs a modal file dialog: the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> runFileDialog(const FileDialogRequest& request) = 0;
  // A modal alert with the message and one "OK" button.
  virtual void showAlert(const char* message) = 0;
};

// Dialogs through a desktop dialog program (zenity or kdialog), started
// without a shell; without one there are no file dialogs and alerts go to
// standard error.
std::unique_ptr<DesktopDialogs> makeSystemDesktopDialogs();
