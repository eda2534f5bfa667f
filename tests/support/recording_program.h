// For tests of programs this system starts without waiting for them (the
// manual's opener): a stand-in program that writes down its arguments, and
// a wait for what a started program writes.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Writes an executable shell script at path that, when run, writes its
// arguments one a line into the file it answers (path + ".args"), made
// whole at once.
inline std::string writeRecordingProgram(const std::string& path) {
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && "
                         "/bin/mv \"$0.tmp\" \"$0.args\"\n";
  chmod(path.c_str(), 0755);
  return path + ".args";
}

// Waits up to ten seconds for the file to appear: the program runs on its
// own time.
inline bool waitForFile(const std::string& path) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(path);
}
