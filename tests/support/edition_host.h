// An edition's plug-in file loaded through our host, as a host loads it,
// with the latency compensation mode its engine reads when it starts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/plugin_host.h"
#include "platform/preferences.h"

struct EditionFile {
  const char* file;    // in the build's plug-in folder
  const char* domain;  // its preferences
};

inline const EditionFile kArdenFile{"VeloraArden.so", "com.vantor.VeloraArden"};
inline const EditionFile kBriskFile{"VeloraBrisk.so", "com.vantor.VeloraBrisk"};
inline const EditionFile kCoveFile{"VeloraCove.so", "com.vantor.VeloraCove"};

// Needs a ScopedConfigHome alive around it.  Fails the test (and answers
// nothing) when the file does not load.
inline std::unique_ptr<PluginHost> loadEdition(const EditionFile& edition, int latencyMode = 2,
                                               const HostOptions& options = {}) {
  Preferences prefs(edition.domain);
  EXPECT_TRUE(prefs.setValue("latencycomp", latencyMode) && prefs.synchronize());
  std::string error;
  auto host = PluginHost::load(std::string(VELORA_PLUGIN_DIR "/") + edition.file, options, &error);
  EXPECT_TRUE(host) << edition.file << ": " << error;
  return host;
}

// Loaded as an offline render runs it: each block runs with the designs the
// writes before it asked for, so a switch lands on a known block.
inline std::unique_ptr<PluginHost> loadEditionOffline(const EditionFile& edition, int latencyMode) {
  HostOptions options;
  options.processLevel = kVstProcessLevelOffline;
  return loadEdition(edition, latencyMode, options);
}
