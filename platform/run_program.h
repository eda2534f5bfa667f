// Starting a desktop helper program without a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The full path of an executable found in PATH, or nothing.
std::optional<std::string> findProgram(const char* name);

struct ProgramResult {
  int exitCode;        // -1 when the program could not run or died by a signal
  std::string output;  // what it wrote to its standard output
};

// Runs argv[0] (a full path) with the arguments, standard input from
// /dev/null, and waits for it.  Started with posix_spawn and an argument
// vector: no shell ever reads the arguments.
ProgramResult runProgram(const std::vector<std::string>& argv);
