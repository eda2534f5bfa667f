// The command line of velora-host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
  std::string input;   // empty: the generated test signal
  std::string output;  // empty: no file written
  int32_t blockSize = 512;
  bool doublePrecision = false;
  std::optional<double> sampleRate;  // only for the generated signal
  std::optional<std::string> program;  // a number or a name
  std::vector<std::pair<int32_t, float>> parameters;  // in the order given
  // File output keeps the reported latency in front instead of compensating it.
  bool keepLatency = false;
  std::string loadBank;
  std::string saveBank;
  std::string loadPreset;
  std::string savePreset;
};

enum class Command { kHelp, kVersion, kInfo, kProcess };

struct CommandLine {
  Command command = Command::kHelp;
  std::string plugin;
  ProcessOptions process;
};

extern const char kUsage[];

// Nothing, with the reason in error, for a command line we cannot run.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
