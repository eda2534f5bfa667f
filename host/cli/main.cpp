// velora-host: loads a VST 2.4 plug-in .so, shows what it reports and runs
// audio through it.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "host/cli/cli_options.h"
#include "host/cli/commands.h"

void reportError(const std::string& message) {
  std::fprintf(stderr, "velora-host: %s\n", message.c_str());
}

void printField(const char* label, const std::string& text) {
  std::printf("%-16s%s\n", label, text.c_str());
}

int main(int argc, char** argv) {
  try {
    std::string error;
    auto line = parseCommandLine(argc, argv, error);
    if (!line) {
      reportError(error + " (see 'velora-host --help')");
      return 2;
    }
    switch (line->command) {
      case Command::kHelp:
        std::fputs(kUsage, stdout);
        return 0;
      case Command::kVersion:
        std::printf("velora-host %s\n", VELORA_VERSION);
        return 0;
      case Command::kInfo:
        return runInfo(line->plugin);
      case Command::kProcess:
        return runProcess(line->plugin, line->process);
    }
  } catch (const std::bad_alloc&) {
    reportError("out of memory");
  } catch (const std::exception& e) {
    reportError(e.what());
  }
  return 1;
}
