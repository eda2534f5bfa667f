// Where the program a plug-in starts with comes from, for the "program:"
// line of a run that chose none.  Our editions start with program 0 of the
// default bank the user stored, or of their factory bank, and put the
// default program the user stored over it; both are kept in the edition's
// preferences, read here and left as they are.  A stored value the plug-in
// refuses (damaged, out of range, another plug-in's) leaves what it had:
// what it took shows in the programs it runs with.
#pragma once

#include <string>

#include "host/plugin_host.h"

// "the plug-in's start-up program: its stored default program", "...:
// program 0 of its stored default bank" or "...: its factory program 0",
// each with "; it did not take its stored default program" (bank, program
// and bank) when it refused what was stored; for another plug-in "the
// plug-in's start-up program".
std::string startupProgramOrigin(PluginHost& host);
