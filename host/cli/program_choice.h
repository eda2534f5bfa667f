// The programs a plug-in offers a host, and choosing one by number or name.
//
// Our plug-ins show hosts a single program slot and keep their 21 programs
// in the bank chunk: those are read, and one is chosen, through that chunk
// with the preset system's own reader (the plug-in selects the program the
// chunk marks current, as when a host restores a session).  Any other
// plug-in's programs are the host program slots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/plugin_host.h"

struct ProgramList {
  std::vector<std::string> names;
  int32_t current = 0;
  bool inBankChunk = false;  // chosen through the bank chunk, not the host slots
};

ProgramList listPrograms(PluginHost& host);

struct ChosenProgram {
  int32_t index;
  std::string name;
};
// The program in effect; nothing when the plug-in has no programs.
std::optional<ChosenProgram> currentProgram(PluginHost& host);

// choice: a program number, or a program name in any letter case.  Nothing,
// with the reason in error, for a program the plug-in does not have or did
// not take.
std::optional<ChosenProgram> chooseProgram(PluginHost& host, const std::string& choice,
                                           std::string& error);
