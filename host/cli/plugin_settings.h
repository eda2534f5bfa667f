// What velora-host process sets in the plug-in before it runs and saves
// from it afterwards: bank and program files, a program, parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cli/cli_options.h"
#include "host/cli/output_file.h"
#include "host/plugin_host.h"

// Loads the files, then applies the program, then the parameters, printing
// each as it is applied, and the program in effect with where it came from
// (the files, --program, or what the plug-in started with).  False, with
// the reason in error, at the first that fails.
bool applySettings(PluginHost& host, const ProcessOptions& options, std::string& error);

// A bank or program file, complete but not yet in place (see
// output_file.h), and what it is ("bank file b.fxb").
struct StateFile {
  std::unique_ptr<OutputFile> file;
  std::string shown;
};

// Writes the bank and program files asked for, into files to be put in
// place with the run's others.  False, with the reason in error, at the
// first that cannot be written.
bool writeStateFiles(PluginHost& host, const ProcessOptions& options, std::vector<StateFile>& files,
                     std::string& error);
