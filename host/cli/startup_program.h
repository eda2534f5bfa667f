// Where the program a plug-in starts with comes from, for the "program:"
// line of a run that chose none.  Our editions start with program 0 of the
// default bank the user stored, or of their factory bank, and put the
// default program the user stored over it; both are kept in the edition's
// preferences, read here and left as they are.
#pragma once

#include <string>

#include "host/plugin_host.h"

// "the plug-in's start-up program: its stored default program", "...:
// program 0 of its stored default bank", "...: its factory program 0", or
// for another plug-in "the plug-in's start-up program".
std::string startupProgramOrigin(PluginHost& host);
