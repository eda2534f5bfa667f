// The edition's settings file as instances of VeloraArden.so in a host meet
// it: one that a hand edit damaged is never written over, and instances
// open at the same time keep each other's changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "engine/plugin.h"
#include "host/plugin_host.h"
#include "platform/preferences.h"
#include "presets/preset_system_editor.h"
#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

constexpr int kOutput = 5;

std::unique_ptr<PluginHost> loadArden() {
  std::string error;
  auto plugin = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so", {}, &error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

VstIntPtr answerVersion(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The stored form of VeloraArden's first program with Output at value.
PreferenceData programWithOutput(float value) {
  std::unique_ptr<Plugin> plugin(createArden(&answerVersion));
  plugin->setParameter(kOutput, value);
  const std::vector<uint8_t> bytes = plugin->presetEditor()->PresetToBuffer();
  return PreferenceData(bytes.begin(), bytes.end());
}

TEST(SettingsInAHost, AFileWithABadLineKeepsTheDefaultProgramAndMemories) {
  ScopedConfigHome config;
  const PreferenceData defaultProgram = programWithOutput(0.3f);
  const PreferenceData memoA = programWithOutput(0.6f);
  const PreferenceData memoB = programWithOutput(0.7f);
  std::string path;
  {
    Preferences prefs(ardenEdition().bundleId);
    prefs.setValue("DefaultPreset", defaultProgram);
    prefs.setValue("MemoAPreset", memoA);
    prefs.setValue("MemoBPreset", memoB);
    prefs.setValue("latencycomp", int32_t{1});
    ASSERT_TRUE(prefs.synchronize());
    path = prefs.filePath();
  }
  const std::string sound = readFileBytes(path);
  // A hand edit: "latencycomp 1" without "=", which the key-file reader refuses.
  const std::string damaged = sound + "latencycomp 1\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

  // Instances come and go, two of them at once, as a host's scan and a
  // session do; each reads the file as empty.
  for (int round = 0; round < 2; ++round) {
    auto first = loadArden();
    auto second = loadArden();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->getParameter(kOutput), 0.3f);
    second->setProgram(3);
    second->setParameter(kOutput, 0.9f);
    second->unload();
    first->unload();
  }
  const std::string after = readFileBytes(path);
  EXPECT_TRUE(after == damaged) << "now " << after.size() << " bytes, was " << damaged.size()
                                << ":\n" << after.substr(0, 200);

  // Mended, the file gives a new instance its default program again.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << sound;
  auto mended = loadArden();
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->getParameter(kOutput), 0.3f);
  mended->unload();
  Preferences prefs(ardenEdition().bundleId);
  EXPECT_EQ(prefs.copyData("DefaultPreset"), defaultProgram);
  EXPECT_EQ(prefs.copyData("MemoAPreset"), memoA);
  EXPECT_EQ(prefs.copyData("MemoBPreset"), memoB);
  EXPECT_EQ(prefs.copyInt32("latencycomp"), 1);
}

// The exit status of a run of velora-host with the arguments, its output
// discarded; nothing when it has not ended within the bound (it is then
// ended).
std::optional<int> runHostWithin(const std::vector<std::string>& arguments,
                                 const std::string& configHome, std::chrono::seconds bound) {
  const pid_t pid = startHost(arguments, configHome);
  if (pid < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A named pipe where the settings file belongs (a mistake, or a trick): an
// instance opens nothing but a regular file there, and never waits for a
// writer; a host that loads the plug-in goes on, and the pipe stays.
TEST(SettingsInAHost, ANamedPipeAtTheSettingsPathHoldsNothingUp) {
  ScopedConfigHome config;
  std::filesystem::create_directories(config.path() + "/vantor");
  const std::string path =
      config.path() + "/vantor/" + ardenEdition().bundleId + ".conf";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const std::string plugin = std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"info", plugin},
        std::vector<std::string>{"process", plugin, "--set", "5=0.3"}}) {
    SCOPED_TRACE(arguments[0]);
    const std::optional<int> status = runHostWithin(arguments, config.path(), std::chrono::seconds(20));
    ASSERT_TRUE(status) << "velora-host " << arguments[0] << " still waits after 20 s";
    EXPECT_EQ(*status, 0);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

// Two instances with their editors open in a host, on a virtual display:
// the first opened, then the second, which saves the default program and a
// program file (its dialog's folder becomes the one the file dialogs start
// in) and closes; then the first stores memory A and closes.
class TwoInstancesInAHost : public VirtualDisplayTest {
 protected:
  void SetUp() override {
    VirtualDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host = XOpenDisplay(xvfb.name.c_str());
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    for (Window w : windows) XDestroyWindow(host, w);
    if (host) XCloseDisplay(host);
  }
  // An instance with its editor open in a host window of its own; the
  // editor's window in *window.
  std::unique_ptr<PluginHost> openInstance(Window* window) {
    auto plugin = loadArden();
    if (!plugin) return nullptr;
    windows.push_back(x11HostWindow(host, 750, 509));
    if (!plugin->editOpen(x11Parent(windows.back())) ||
        x11Children(host, windows.back(), window) != 1)
      return nullptr;
    idle(*plugin, 100);
    return plugin;
  }
  // The host's idle calls, every 5 ms for ms milliseconds.
  static void idle(PluginHost& plugin, int ms) {
    for (int t = 0; t < ms; t += 5) {
      plugin.editIdle();
      usleep(5000);
    }
  }

  Display* host = nullptr;
  std::vector<Window> windows;
};

TEST_F(TwoInstancesInAHost, EachKeepsWhatTheOtherChanged) {
  // The file dialog: a stand-in for zenity that answers a file in a folder
  // of the user's.
  TempFolder bin("velora-bin");
  TempFolder presets("velora-user");
  const std::string chosen = presets / "Mine.vtp";
  std::ofstream(bin / "zenity") << "#!/bin/sh\necho '" << chosen << "'\n";
  ASSERT_EQ(chmod((bin / "zenity").c_str(), 0755), 0);
  const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  ScopedEnv pathVariable("PATH", (bin.path() + ":" + path).c_str());

  Window firstWindow = 0, secondWindow = 0;
  auto first = openInstance(&firstWindow);
  ASSERT_TRUE(first);
  auto second = openInstance(&secondWindow);
  ASSERT_TRUE(second);

  // The second: the default program (a double press), then a program file.
  second->setParameter(kOutput, 0.3f);
  x11Press(host, secondWindow, 144, 500, Button1, 0, 1000);
  x11Press(host, secondWindow, 144, 500, Button1, 0, 1100);
  idle(*second, 50);
  x11Click(host, secondWindow, 112, 500);
  idle(*second, 50);
  ASSERT_TRUE(std::filesystem::exists(chosen));
  second->editClose();
  second->unload();

  // The first: memory A.
  first->setParameter(kOutput, 0.6f);
  x11Click(host, firstWindow, 396, 500);
  idle(*first, 50);
  first->editClose();
  first->unload();

  Preferences prefs(ardenEdition().bundleId);
  EXPECT_EQ(prefs.copyString("CurrDir"), presets.directory());
  EXPECT_EQ(prefs.copyString("CurrPreset"), "Mine.vtp");
  EXPECT_TRUE(prefs.copyData("DefaultPreset"));
  EXPECT_TRUE(prefs.copyData("MemoAPreset"));
  auto next = loadArden();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->getParameter(kOutput), 0.3f) << "the second's default program";
}

}  // namespace
