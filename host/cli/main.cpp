// velora-host: loads a VST 2.4 plug-in .so, shows what it reports and runs
// audio through it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "host/cli/cli_options.h"
#include "host/cli/commands.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/printable_text.h"

// Messages and fields carry names of the file system and texts of files
// and plug-ins, escaped here in one place for every message.
void reportError(const std::string& message) {
  std::fprintf(stderr, "velora-host: %s\n", printableText(message).c_str());
}

void printField(const char* label, const std::string& text) {
  std::printf("%-16s%s\n", label, printableText(text).c_str());
}

bool sendStandardOutput(const std::string& note) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return true;
  reportError(std::string("cannot write standard output") +
              (errno != 0 ? std::string(": ") + std::strerror(errno) : "") + note);
  // What was lost is said: a later check only reports what fails after.
  std::clearerr(stdout);
  return false;
}

namespace {

int runCommand(const CommandLine& line) {
  switch (line.command) {
    case Command::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case Command::kVersion:
      std::printf("velora-host %s\n", VELORA_VERSION);
      return 0;
    case Command::kInfo:
      return runInfo(line.plugin);
    case Command::kProcess:
      return runProcess(line.plugin, line.process);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 1;
  try {
    // Before the plug-in starts any thread.
    takeInterruptsInOneThread();
    std::string error;
    auto line = parseCommandLine(argc, argv, error);
    if (!line) {
      reportError(error + " (see 'velora-host --help')");
      return 2;
    }
    status = runCommand(*line);
  } catch (const std::bad_alloc&) {
    reportError("out of memory");
  } catch (const std::exception& e) {
    reportError(e.what());
  }
  // What was printed must reach standard output (not a full disk, a closed
  // descriptor), else the run has failed.
  const bool written = sendStandardOutput();
  // A reader of standard output that went away (SIGPIPE) ends the run as
  // that signal asks, as does one that came while the files were written.
  endForOwnSignal();
  return written ? status : 1;
}
