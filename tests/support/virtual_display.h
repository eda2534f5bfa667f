// A virtual display for end-to-end tests: Xvfb started on a display number
// it chooses itself, stopped again when the object goes; and the fixture of
// tests that run on one.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

extern char** environ;

// Starts Xvfb on a display it chooses itself (-displayfd) and stops it.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    auto program = findProgram("Xvfb");
    if (!program) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {*program, "-displayfd", fd, "-nolisten", "tcp",
                                     "-screen", "0", "800x600x24"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!started) {
      close(fds[0]);
      pid = 0;
      return;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool installed() const { return findProgram("Xvfb").has_value(); }
  std::string name;
  pid_t pid = 0;
};

// A test on its own virtual display, which DISPLAY names while the test
// runs, and with settings of its own (XDG_CONFIG_HOME): what a plug-in
// saves there never reaches the user's.  Skipped where Xvfb is not
// installed.
class VirtualDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb.installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(xvfb.name.empty()) << "Xvfb did not start";
    display.emplace("DISPLAY", xvfb.name.c_str());
  }

  VirtualDisplay xvfb;
  std::optional<ScopedEnv> display;
  ScopedConfigHome config;
};
