// The file dialogs of the preset bar's load and save buttons.
#include "sdk/gui/cfileselector.h"
#include "sdk/gui/cframe.h"
#include "presets/preset_system_editor.h"

// Opens a load or save dialog filtered to the bank or preset extension, starting in the path
// memory's directory. A save proposes the last file name used. A path is returned only when the
// dialog was accepted with exactly one file.
std::optional<std::string> CPresetSystemEditor::chooseFile(bool save, bool bank,
                                                           bool endianReversed) {
  if (!frame) return std::nullopt;
  CNewFileSelector* selector = CNewFileSelector::create(
      frame, save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
  if (!selector) return std::nullopt;
  const CFileExtension type(bank ? "Vantor Bank" : "Vantor Preset", bank ? "vtb" : "vtp");
  std::string title = std::string(save ? "Save " : "Load ") + (bank ? "bank" : "preset");
  // Only load titles mention the reversed byte order; saves always write native order.
  if (!save && endianReversed) title += " (endian-reversed)";
  selector->setTitle(title.c_str());
  selector->addFileExtension(type);
  if (save) {
    selector->setDefaultExtension(type);
    selector->setDefaultSaveName(bank ? currBank : currPreset);
  }
  selector->setAllowMultiFileSelection(false);
  selector->setInitialDirectory(currDir);
  std::optional<std::string> path;
  if (selector->runModal() && selector->getNumSelectedFiles() == 1)
    path = selector->getSelectedFile(0);
  // The path has already been copied out, so the selector is released whether or not a file was
  // chosen.
  selector->forget();
  return path;
}

void CPresetSystemEditor::loadPreset(bool endianReversed) {
  if (const auto path = chooseFile(false, false, endianReversed)) {
    loadPresetFile(path->c_str(), endianReversed);
    // The frame is redrawn after any chosen load, applied or not.
    if (frame) frame->invalid();
  }
}

void CPresetSystemEditor::loadBank(bool endianReversed) {
  if (const auto path = chooseFile(false, true, endianReversed)) {
    loadBankFile(path->c_str(), endianReversed);
    if (frame) frame->invalid();
  }
}

void CPresetSystemEditor::savePreset() {
  if (const auto path = chooseFile(true, false, false)) savePresetFile(path->c_str());
}

void CPresetSystemEditor::saveBank() {
  if (const auto path = chooseFile(true, true, false)) saveBankFile(path->c_str());
}
