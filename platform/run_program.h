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
// /dev/null, standard error shared and none of this process's other open
// files, and waits for it.  Started with posix_spawn and an argument
// vector: no shell ever reads the arguments.
ProgramResult runProgram(const std::vector<std::string>& argv);

// Starts argv[0] (a full path) with the arguments and returns without
// waiting for it, for programs that may run as long as they like (a
// document viewer).  The program is not this process's child, so nothing
// here waits for it and it leaves no zombie behind; it runs in a session of
// its own with standard input and output on /dev/null and none of this
// process's other open files.  Answers false when it could not be started.
bool startDetached(const std::vector<std::string>& argv);
