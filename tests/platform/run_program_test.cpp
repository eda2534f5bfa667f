// Starting a program and reading its output; starting one detached: the
// caller does not wait, the program is not left as a child of the caller.
// Either way arguments reach the program untouched and the caller's other
// open files do not.
#include <fcntl.h>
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

TEST(RunProgram, ArgumentsReachTheProgramUntouchedByAnyShell) {
  auto echo = findProgram("echo");
  ASSERT_TRUE(echo.has_value());
  ProgramResult result = runProgram({*echo, "a b", "$HOME;", "`x`|*"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "a b $HOME; `x`|*\n");
  auto falseProgram = findProgram("false");
  ASSERT_TRUE(falseProgram.has_value());
  EXPECT_EQ(runProgram({*falseProgram}).exitCode, 1);
  EXPECT_EQ(runProgram({"/nonexistent/program"}).exitCode, -1);
  EXPECT_FALSE(findProgram("no-such-program-here").has_value());
}

// A descriptor the caller left inheritable (no close-on-exec), as hosts do.
class InheritableFile {
 public:
  InheritableFile() : fd(open("/dev/null", O_RDONLY)) {}
  ~InheritableFile() {
    if (fd >= 0) close(fd);
  }
  const int fd;
};

// A shell line that says whether descriptor fd is open in the shell
// itself, and whether its standard input is empty.
std::string describeDescriptors(int fd) {
  return "if [ -e /proc/self/fd/" + std::to_string(fd) +
         " ]; then echo open; else echo closed; fi; "
         "if read line; then echo input; else echo no input; fi";
}

TEST(RunProgram, TheProgramGetsNoneOfTheCallersOtherFiles) {
  InheritableFile file;
  ASSERT_GE(file.fd, 3);
  auto sh = findProgram("sh");
  ASSERT_TRUE(sh.has_value());
  const ProgramResult result = runProgram({*sh, "-c", describeDescriptors(file.fd)});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "closed\nno input\n");
}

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

TEST(StartDetached, TheProgramGetsNoneOfTheCallersOtherFiles) {
  InheritableFile file;
  ASSERT_GE(file.fd, 3);
  auto sh = findProgram("sh");
  ASSERT_TRUE(sh.has_value());
  TempFolder folder("velora-detached");
  const std::string result = folder / "descriptors";
  ASSERT_TRUE(startDetached({*sh, "-c",
                             "(" + describeDescriptors(file.fd) + ") > \"$0.tmp\" && "
                             "mv \"$0.tmp\" \"$0\"",
                             result}));
  ASSERT_TRUE(waitForFile(result));
  EXPECT_EQ(readFileBytes(result), "closed\nno input\n");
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
