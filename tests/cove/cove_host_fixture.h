// VeloraCove.so loaded by our host and rendered offline: each block runs
// with the designs asked for before it, so a change of settings lands on a
// known sample.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/plugin_host.h"
#include "tests/support/temp_folder.h"

class CoveHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    HostOptions options;
    options.processLevel = kVstProcessLevelOffline;
    host = PluginHost::load(VELORA_PLUGIN_DIR "/VeloraCove.so", options, &error);
    ASSERT_TRUE(host) << error;
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
};
