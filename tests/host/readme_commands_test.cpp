// Every velora-host command of README.md runs as written: from a folder
// laid out as a checkout after run-main.sh (build/release/plugins, the host
// on the PATH) with an IN.wav of its own, in the README's order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// The lines of shell blocks that start with "velora-host", continuation
// lines joined.
std::vector<std::string> readmeHostCommands(const std::string& readme) {
  std::vector<std::string> commands;
  std::istringstream lines(readme);
  bool inShell = false;
  std::string pending;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0) {
      inShell = !inShell && line == "```sh";
      continue;
    }
    if (!inShell) continue;
    const bool continues = !line.empty() && line.back() == '\\';
    if (continues) line.pop_back();
    if (pending.empty() && line.rfind("velora-host ", 0) != 0) continue;
    pending += line;
    if (!continues) {
      commands.push_back(pending);
      pending.clear();
    }
  }
  return commands;
}

}  // namespace

TEST(ReadmeCommands, EveryVeloraHostCommandRunsAsWritten) {
  const std::string readme = readFileBytes(std::string(VELORA_SOURCE_DIR) + "/README.md");
  const std::vector<std::string> commands = readmeHostCommands(readme);
  ASSERT_GE(commands.size(), 4u) << "no velora-host commands found in README.md";

  TempFolder folder("velora-readme");
  const std::string dir = folder.path();
  namespace fs = std::filesystem;
  fs::create_directories(dir + "/build/release");
  fs::create_directories(dir + "/bin");
  fs::create_symlink(VELORA_PLUGIN_DIR, dir + "/build/release/plugins");
  fs::create_symlink(VELORA_HOST_CLI, dir + "/bin/velora-host");
  Audio in(2, std::vector<float>(88200));
  for (size_t n = 0; n < in[0].size(); ++n) {
    in[0][n] = 0.3f * std::sin(0.031f * static_cast<float>(n));
    in[1][n] = 0.3f * std::sin(0.007f * static_cast<float>(n));
  }
  ASSERT_TRUE(writeSound(dir + "/IN.wav", in, 44100));

  for (const std::string& command : commands) {
    RunResult r = runCommand("export PATH='" + dir + "/bin':\"$PATH\" && " + command, dir);
    EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "velora-host: ")) << command << "\n" << r.output;
  }
}
