// What velora-host process sets in the plug-in before it runs and saves
// from it afterwards: bank and program files, a program, parameters.
#pragma once

#include <string>

#include "host/cli/cli_options.h"
#include "host/plugin_host.h"

// Loads the files, then applies the program, then the parameters, printing
// each as it is applied, and the program in effect with where it came from
// (the files, --program, or what the plug-in started with).  False, with
// the reason in error, at the first that fails.
bool applySettings(PluginHost& host, const ProcessOptions& options, std::string& error);

// Saves the bank and program files asked for.
bool saveStateFiles(PluginHost& host, const ProcessOptions& options, std::string& error);
