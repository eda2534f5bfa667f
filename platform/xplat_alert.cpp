// The alert behind XPlatDisplayAlert: a modal dialog through the desktop's
// dialog program, started without a shell; standard error without one.
#include "platform/xplat_alert.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog_program.h"
#include "platform/run_program.h"

void XPlatDisplayAlert(const char* message) {
  const char* text = message ? message : "";
  FoundProgram found = findDialogProgram();
  if (found.kind != DialogProgram::None) {
    std::vector<std::string> args;
    if (found.kind == DialogProgram::Zenity)
      args = {found.path, "--warning", "--no-markup", "--ok-label=OK", std::string("--text=") + text};
    else
      args = {found.path, "--sorry", text};
    int code = runProgram(args).exitCode;
    // 0: dismissed with OK, 1: closed by the window manager.
    if (code == 0 || code == 1) return;
  }
  std::fprintf(stderr, "%s\n", text);
}
