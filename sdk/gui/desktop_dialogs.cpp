/*
 * Implements DesktopDialogs by running an external dialog program, looked for once on first use,
 * and reading the chosen path from what it prints. zenityArguments and kdialogArguments turn the
 * same FileDialogRequest into each program's own flags, and runFileDialog picks one by the
 * program's kind. A nonzero exit, empty output or more than one line gives no path. Alerts go
 * straight to XPlatDisplayAlert.
 */
#include "sdk/gui/desktop_dialogs.h"

#include "platform/dialog_program.h"
#include "platform/run_program.h"
#include "platform/xplat_alert.h"

namespace {

// Adds a slash only when dir lacks one: ("/tmp", "a.vtp") and ("/tmp/", "a.vtp") both give
// "/tmp/a.vtp"; an empty dir gives the name alone.
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<std::string> zenityArguments(const FoundProgram& program,
                                         const FileDialogRequest& request) {
  std::vector<std::string> args{program.path, "--file-selection"};
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  if (request.save) {
    args.emplace_back("--save");
    args.emplace_back("--confirm-overwrite");
  }
  // An open dialog passes an empty name, so the start is the directory with a slash, e.g.
  // "/home/u/".
  std::string start = joinPath(request.initialDirectory, request.save ? request.defaultName : "");
  if (!start.empty()) args.push_back("--filename=" + start);
  // Filter {"Preset", "vtp"} becomes "--file-filter=Preset | *.vtp".
  for (const FileDialogFilter& filter : request.filters)
    args.push_back("--file-filter=" + filter.description + " | *." + filter.extension);
  return args;
}

std::vector<std::string> kdialogArguments(const FoundProgram& program,
                                          const FileDialogRequest& request) {
  std::vector<std::string> args{program.path};
  if (!request.title.empty()) {
    args.emplace_back("--title");
    args.push_back(request.title);
  }
  args.emplace_back(request.save ? "--getsavefilename" : "--getopenfilename");
  std::string start = joinPath(request.initialDirectory, request.save ? request.defaultName : "");
  // kdialog takes the start path as a positional argument, so "." is passed when there is none.
  args.push_back(start.empty() ? "." : start);
  std::string filter;
  // Filters are joined by newlines into one argument, each as "*.vtp|Preset".
  for (const FileDialogFilter& f : request.filters) {
    if (!filter.empty()) filter += '\n';
    filter += "*." + f.extension + "|" + f.description;
  }
  if (!filter.empty()) args.push_back(filter);
  return args;
}

class SystemDesktopDialogs final : public DesktopDialogs {
 public:
  bool canRunFileDialogs() override { return program().kind != DialogProgram::None; }

  std::optional<std::string> runFileDialog(const FileDialogRequest& request) override {
    const FoundProgram& found = program();
    if (found.kind == DialogProgram::None) return std::nullopt;
    std::vector<std::string> args = found.kind == DialogProgram::Zenity
                                         ? zenityArguments(found, request)
                                         : kdialogArguments(found, request);
    ProgramResult result = runProgram(args);
    // Any nonzero exit, including a cancelled dialog, yields no path.
    if (result.exitCode != 0) return std::nullopt;
    std::string path = result.output;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // One file only: a second line means something other than a path.
    if (path.empty() || path.find('\n') != std::string::npos) return std::nullopt;
    return path;
  }

  void showAlert(const char* message) override { XPlatDisplayAlert(message); }

 private:
  // Looked for once, at the first dialog.
  const FoundProgram& program() {
    // The search result is kept even when nothing was found, so later calls never search again.
    if (!searched) {
      found = findDialogProgram();
      searched = true;
    }
    return found;
  }

  bool searched = false;
  FoundProgram found;
};

}  // namespace

std::unique_ptr<DesktopDialogs> makeSystemDesktopDialogs() {
  return std::make_unique<SystemDesktopDialogs>();
}
