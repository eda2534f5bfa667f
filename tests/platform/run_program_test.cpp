// Starting a program detached: the caller does not wait, the program is
// not left as a child of the caller, and arguments reach it untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/run_program.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_program.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(StartDetached, ReturnsAtOnceAndLeavesNoChildBehind) {
  TempFolder folder("velora-detached");
  const std::string script = folder / "opener";
  {
    // Runs until the test lets it go, so a start that waited would hang.
    std::ofstream out(script);
    out << "#!/bin/sh\nout=$1; shift\n"
           "while [ ! -e \"$out.go\" ]; do sleep 0.01; done\n"
           "printf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
  }
  chmod(script.c_str(), 0755);
  const std::string result = folder / "arguments";

  ASSERT_TRUE(startDetached({script, result, "a b", "$HOME;", "`x`|*"}));
  // Neither the program nor the process that started it is our child.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  std::ofstream(result + ".go").put('\n');
  ASSERT_TRUE(waitForFile(result));
  EXPECT_EQ(readFileBytes(result), "a b\n$HOME;\n`x`|*\n");
}

TEST(StartDetached, AnswersFalseWhenTheProgramCannotStart) {
  TempFolder folder("velora-detached");
  const std::string notExecutable = folder / "document.pdf";
  std::ofstream(notExecutable) << "%PDF";
  EXPECT_FALSE(startDetached({notExecutable}));
  EXPECT_FALSE(startDetached({folder / "missing"}));
  EXPECT_FALSE(startDetached({}));
}

}  // namespace
