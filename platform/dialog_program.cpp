/*
 * Picks a dialog program only when a display is there, trying zenity before kdialog.
 */
#include "platform/dialog_program.h"

#include <cstdlib>

#include "platform/run_program.h"

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

FoundProgram findDialogProgram() {
  if (!hasDisplay()) return {};
  if (auto path = findProgram("zenity")) return {DialogProgram::Zenity, *path};
  if (auto path = findProgram("kdialog")) return {DialogProgram::KDialog, *path};
  return {};
}

