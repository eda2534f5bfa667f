// scripts/run-main.sh run from another folder than the checkout, as a user
// runs it on a file of their own: the file names it is given are taken
// from where it is run.  It runs in a copy of the checkout's layout whose
// build step is a stand-in, so the test builds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/temp_folder.h"

TEST(RunMainScript, FileNamesAreTakenFromWhereItIsRun) {
  namespace fs = std::filesystem;
  TempFolder folder("velora-run-main");
  const std::string checkout = folder / "checkout";
  const std::string work = folder / "work";
  fs::create_directories(checkout + "/scripts");
  fs::create_directories(checkout + "/build/release/host");
  fs::create_directories(work + "/sub");
  fs::copy_file(std::string(VELORA_SOURCE_DIR) + "/scripts/run-main.sh",
                checkout + "/scripts/run-main.sh");
  // The build step notes that it ran, in the checkout.
  std::ofstream(checkout + "/scripts/build-release.sh")
      << "#!/bin/sh\ncd \"$(dirname \"$0\")/..\" && touch built\n";
  fs::permissions(checkout + "/scripts/build-release.sh", fs::perms::owner_all);
  fs::create_symlink(VELORA_PLUGIN_DIR, checkout + "/build/release/plugins");
  fs::create_symlink(VELORA_HOST_CLI, checkout + "/build/release/host/velora-host");
  ASSERT_TRUE(writeSound(work + "/sub/IN.wav", Audio(2, std::vector<float>(4410, 0.1f)), 44100));

  RunResult r = runCommand("../checkout/scripts/run-main.sh sub/IN.wav OUT.wav --program Flat "
                           "--save-bank sub/b.fxb",
                           work);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(checkout + "/built"));
  Sound out;
  ASSERT_TRUE(readSound(work + "/OUT.wav", out)) << r.output;
  EXPECT_EQ(out.audio[0].size(), 4410u);
  EXPECT_TRUE(fs::exists(work + "/sub/b.fxb"));
}
