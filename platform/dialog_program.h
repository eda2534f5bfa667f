// Which desktop dialog program serves file dialogs and alerts here.
#pragma once

#include <string>

enum class DialogProgram { None, Zenity, KDialog };

struct FoundProgram {
  DialogProgram kind = DialogProgram::None;
  std::string path;
};

// zenity, else kdialog, found in PATH; none without a display.
FoundProgram findDialogProgram();
