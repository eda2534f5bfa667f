// The preset bar's manual button: the operation manual opens in the
// desktop's document viewer.
#include <string>

#include "platform/run_program.h"
#include "presets/bar/vn_kick_button.h"
#include "presets/manual/manual_location.h"
#include "presets/preset_system_editor.h"

void CPresetSystemEditor::openManual() {
  // The opener is started with the path as its argument, never through a
  // shell, and without waiting: a viewer may stay open for hours.
  bool opened = false;
  if (const auto manual = installedManual(manualPlaces ? *manualPlaces : usersManualPlaces()))
    if (const auto opener = findProgram("xdg-open")) opened = startDetached({*opener, *manual});
  if (!opened) {
    const std::string message =
        std::string("Could not open manual file:\n~/\"") + kManualHomePath + "\"";
    displayAlert(message.c_str());
  }
  // The alert, or the viewer taking the focus, may swallow the release.
  if (CVnKickButton* button = bar.manualButton()) button->release();
}
