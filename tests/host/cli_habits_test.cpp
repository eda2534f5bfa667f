// What users of a file tool expect of velora-host, run as a user runs it on
// the probe plug-in: its version, one-line usage errors, rates it refuses,
// plug-in files it refuses to load, and a progress line on a terminal only.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kProbe = VELORA_PROBE_PLUGIN;

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the shell command in dir with a pseudo-terminal as its standard
// input, output and error, and answers all it wrote there; nothing when
// the system gives no pseudo-terminal.  With interruptAfter, Ctrl-C is
// typed once the output holds that text.
std::optional<RunResult> runOnTerminal(const std::string& command, const std::string& dir,
                                       const std::string& interruptAfter = {}) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (chdir(dir.c_str()) == 0) execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    _exit(127);
  }
  std::string output;
  char buffer[4096];
  bool typed = interruptAfter.empty();
  // Reading ends with an error (EIO) once the child has closed the terminal.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(n));
    if (!typed && contains(output, interruptAfter)) {
      typed = write(master, "\x03", 1) == 1;
    }
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(VeloraHostHabits, VersionPrintsTheToolAndItsVersion) {
  TempFolder folder("velora-habits");
  const std::vector<std::string> commands = {"--version", "process " + kProbe + " --version"};
  for (const std::string& arguments : commands) {
    RunResult r = runHost(arguments, folder.path());
    EXPECT_EQ(r.exitCode, 0) << arguments << "\n" << r.output;
    EXPECT_EQ(r.output, std::string("velora-host ") + VELORA_VERSION + "\n") << arguments;
  }
}

// A usage error says what is wrong and where the help is, on one line, and
// leaves the help text out.
TEST(VeloraHostHabits, AUsageErrorIsOneLinePointingAtTheHelp) {
  TempFolder folder("velora-habits");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "no command given"},
      {"play " + kProbe, "unknown command 'play'"},
      {"process " + kProbe + " --foo", "unknown option '--foo'"},
      {"process " + kProbe + " --block 0", "--block takes a whole number"},
      {"process " + kProbe + " --rate 48000 in.wav", "--rate applies to the generated"},
  };
  for (const auto& [arguments, what] : cases) {
    RunResult r = runHost(arguments, folder.path());
    EXPECT_EQ(r.exitCode, 2) << arguments;
    EXPECT_TRUE(contains(r.output, "velora-host: " + what)) << arguments << "\n" << r.output;
    EXPECT_TRUE(r.output.size() > 0 && r.output.find('\n') == r.output.size() - 1)
        << arguments << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, " (see 'velora-host --help')\n")) << r.output;
    EXPECT_FALSE(contains(r.output, "usage:")) << arguments;
  }
}

// An empty IN or OUT is most often a script's unset variable: a usage
// error that reads and writes nothing, where taking it for "no file" would
// put the test signal over OUT.
TEST(VeloraHostHabits, AnEmptyInOrOutIsAUsageError) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", Audio(2, std::vector<float>(100, 0.1f)), 44100));
  ASSERT_TRUE(writeSound(dir + "/mix.wav", Audio(2, std::vector<float>(100, 0.2f)), 44100));
  const std::string mix = readFileBytes(dir + "/mix.wav");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'' mix.wav", "IN is an empty name (leave IN out for the test signal)"},
      {"\"$UNSET\" mix.wav --save-bank b.fxb",
       "IN is an empty name (leave IN out for the test signal)"},
      {"in.wav ''", "OUT is an empty name"},
      {"in.wav '' --save-bank b.fxb", "OUT is an empty name"},
  };
  for (const auto& [arguments, what] : cases) {
    RunResult r = runHost("process " + kProbe + " " + arguments, dir);
    EXPECT_EQ(r.exitCode, 2) << arguments << "\n" << r.output;
    EXPECT_EQ(r.output, "velora-host: " + what + " (see 'velora-host --help')\n") << arguments;
  }
  EXPECT_EQ(readFileBytes(dir + "/mix.wav"), mix);
  EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"in.wav", "mix.wav"}));
}

// What a command prints must reach standard output; a full disk or a
// closed descriptor there fails the run with the reason.
TEST(VeloraHostHabits, AFailedWriteOfStandardOutputFailsTheRun) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", Audio(2, std::vector<float>(100, 0.1f)), 44100));
  const std::string host = VELORA_HOST_CLI;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"info " + kProbe + " >/dev/full", "No space left on device"},
      {"process " + kProbe + " in.wav out.wav >/dev/full",
       "No space left on device; no file was written"},
      {"--version >/dev/full", "No space left on device"},
      {"--help >&-", "Bad file descriptor"},
  };
  for (const auto& [arguments, reason] : cases) {
    // Standard error stays on the pipe.
    RunResult r = runCommand("{ " + host + " " + arguments + "; }", dir);
    EXPECT_EQ(r.exitCode, 1) << arguments << "\n" << r.output;
    EXPECT_EQ(r.output, "velora-host: cannot write standard output: " + reason + "\n")
        << arguments;
  }
}

// The plug-ins design their filters for 5000 to 200000 Hz only; a file or a
// test signal at another rate is refused before anything is written.
TEST(VeloraHostHabits, RatesOutsideWhatThePluginsDesignForAreRefused) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  for (int rate : {4999, 200001, 384000}) {
    const std::string name = "at" + std::to_string(rate) + ".wav";
    ASSERT_TRUE(writeSound(dir + "/" + name, Audio(2, std::vector<float>(100, 0.1f)), rate));
    RunResult r = runHost("process " + kProbe + " " + name + " out.wav --save-bank b.fxb", dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: '" + name + "' is at " + std::to_string(rate) +
                                       " Hz; velora-host runs the plug-ins at sample rates from "
                                       "5000 to 200000 Hz"))
        << r.output;
    r = runHost("process " + kProbe + " --rate " + std::to_string(rate), dir);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(contains(r.output, "--rate takes a sample rate from 5000 to 200000 Hz"))
        << r.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/b.fxb"));
  for (const char* rate : {"5000", "200000"}) {
    RunResult r = runHost("process " + kProbe + " --rate " + rate, dir);
    EXPECT_EQ(r.exitCode, 0) << rate << "\n" << r.output;
  }
}

// A plug-in file that is cut short or made for another machine is refused
// with a reason before the loader maps it (a mapped file cut short ends the
// process with a bus error).
TEST(VeloraHostHabits, PluginFilesThatAreNotWholeSharedObjectsForThisMachineAreRefused) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  const std::string whole = readFileBytes(kProbe);
  ASSERT_GT(whole.size(), 10000u);
  struct Case {
    std::string name;
    std::string bytes;
    std::string message;
  };
  std::vector<Case> cases = {
      {"empty.so", "", "'empty.so' is empty"},
      {"text.so", "#!/bin/sh\necho this is a script, not a plug-in\n", "not an ELF shared object"},
      {"magic.so", whole.substr(0, 20), "its ELF header is incomplete"},
  };
  // Cut inside the program headers, in the loaded segments, and just short
  // of the section headers at the end.
  for (size_t cut : {size_t{64}, size_t{200}, size_t{4096}, whole.size() / 2, whole.size() - 1})
    cases.push_back({"cut" + std::to_string(cut) + ".so", whole.substr(0, cut), "is cut short"});
  auto changed = [&whole](size_t at, std::string bytes) {
    std::string copy = whole;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  cases.push_back({"elf32.so", changed(4, "\x01"), "is a 32-bit ELF file"});
  cases.push_back({"bigendian.so", changed(5, "\x02"), "is a big-endian ELF file"});
  // e_machine 183 (AArch64) or 62 (x86-64): whichever this machine is not.
  const std::string foreign =
      whole[18] == 62 ? std::string("\xb7\x00", 2) : std::string("\x3e\x00", 2);
  cases.push_back({"foreign.so", changed(18, foreign), "is built for another machine"});
  cases.push_back({"program.so", changed(16, std::string("\x02\x00", 2)), "not a shared object"});
  // The first loaded segment's file range stretched past the end of the
  // file, or placed where its offset plus its size wraps round to a small
  // number.
  auto withSegment = [&whole](std::optional<uint64_t> offset, uint64_t fileSize) {
    std::string copy = whole;
    uint64_t phoff = 0;
    std::memcpy(&phoff, copy.data() + 32, 8);
    for (size_t i = 0; i < 64; ++i) {
      const size_t at = phoff + i * 56;
      uint32_t type = 0;
      std::memcpy(&type, copy.data() + at, 4);
      if (type != 1) continue;  // PT_LOAD
      if (offset) std::memcpy(copy.data() + at + 8, &*offset, 8);  // p_offset
      std::memcpy(copy.data() + at + 32, &fileSize, 8);             // p_filesz
      return copy;
    }
    return std::string();
  };
  cases.push_back({"segment.so", withSegment(std::nullopt, whole.size() + 1),
                   "a segment it loads ends past it"});
  cases.push_back({"wrapping.so", withSegment(~uint64_t{0} - 15, 32),
                   "a segment it loads ends past it"});

  for (const Case& c : cases) {
    writeBytes(dir + "/" + c.name, c.bytes);
    for (const char* command : {"info ", "process "}) {
      RunResult r = runHost(command + c.name, dir);
      EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
      EXPECT_TRUE(contains(r.output, "velora-host: cannot load plug-in: ")) << r.output;
      EXPECT_TRUE(contains(r.output, c.message)) << c.name << "\n" << r.output;
    }
  }
  writeBytes(dir + "/whole.so", whole);
  RunResult r = runHost("info whole.so", dir);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// On a terminal a line shows the share done and the time, rewritten in
// place and cleared before the summary; elsewhere nothing of it appears.
// Names of the file system are printed with their control characters
// escaped, as program names are, in the summary, the errors and the
// warnings alike: a name can neither clear the screen nor forge a line.
TEST(VeloraHostHabits, NamesFromTheFileSystemArePrintedEscaped) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const std::string forged = "\x1b[2J\nprogram:        9 \"Fake\"\n";
  const std::string shown = "\\x1b[2J\\nprogram:        9 \"Fake\"\\n";
  ASSERT_TRUE(writeSound(dir + "/in" + forged + ".wav", Audio(2, std::vector<float>(100, 0.1f)),
                         44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  std::string cut = readFileBytes(dir + "/in" + forged + ".wav");
  writeBytes(dir + "/cut" + forged + ".wav", cut.substr(0, cut.size() - 200));
  // The shell takes the names from the variable as they are.
  ScopedEnv name("NAME", forged.c_str());
  const std::string host = std::string(VELORA_HOST_CLI) + " ";
  const std::string process = host + "process " + kProbe + " ";
  struct Case {
    std::string command;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {process + "\"in$NAME.wav\" \"out$NAME.wav\" --save-bank \"bank$NAME.fxb\" "
                 "--save-preset \"one$NAME.fxp\"",
       {"input:          in" + shown + ".wav\n", "written:        out" + shown + ".wav (",
        "saved:          bank file bank" + shown + ".fxb\n",
        "saved:          program file one" + shown + ".fxp\n"}},
      {process + "--load-bank \"bank$NAME.fxb\"",
       {"loaded:         bank file bank" + shown + ".fxb\n",
        "(the current program of the bank file bank" + shown + ".fxb)\n"}},
      {process + "--load-preset \"one$NAME.fxp\"",
       {"loaded:         program file one" + shown + ".fxp\n",
        "(from the program file one" + shown + ".fxp)\n"}},
      {process + "\"cut$NAME.wav\"",
       {"velora-host: warning: 'cut" + shown + ".wav' is shorter than its header says"}},
      {process + "\"none$NAME.wav\"",
       {"velora-host: cannot read 'none" + shown + ".wav': No such file or directory\n"}},
      {host + "info \"none$NAME.so\"",
       {"velora-host: cannot load plug-in: cannot open 'none" + shown + ".so'"}},
  };
  for (const Case& c : cases) {
    RunResult r = runCommand(c.command, dir);
    for (const std::string& line : c.lines)
      EXPECT_TRUE(contains(r.output, line)) << c.command << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "\x1b")) << c.command << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "\nprogram:        9")) << c.command << "\n" << r.output;
  }
}

TEST(VeloraHostHabits, AProgressLineShowsOnATerminalOnly) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", Audio(2, std::vector<float>(20000, 0.1f)), 44100));
  const std::string command =
      std::string(VELORA_HOST_CLI) + " process " + kProbe + " in.wav out.wav --block 64";

  RunResult piped = runCommand(command, dir);
  ASSERT_EQ(piped.exitCode, 0) << piped.output;
  EXPECT_FALSE(contains(piped.output, "\r")) << piped.output;
  EXPECT_FALSE(contains(piped.output, "elapsed")) << piped.output;

  const std::optional<RunResult> terminal = runOnTerminal(command, dir);
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal to run on";
  const RunResult& shown = *terminal;
  ASSERT_EQ(shown.exitCode, 0) << shown.output;
  const size_t first = shown.output.find("\rprocessing   0%  0:");
  const size_t last = shown.output.find("\rprocessing 100%  ");
  const std::string line = "processing 100%  0:00 elapsed";
  const size_t cleared = shown.output.find("\r" + std::string(line.size(), ' ') + "\r");
  const size_t summary = shown.output.find("frames:");
  EXPECT_NE(first, std::string::npos) << shown.output;
  EXPECT_NE(last, std::string::npos) << shown.output;
  EXPECT_NE(cleared, std::string::npos) << shown.output;
  EXPECT_TRUE(first < last && last < cleared && cleared < summary) << shown.output;
}

// Ctrl-C clears the progress line too, before the run ends as it asks.
TEST(VeloraHostHabits, CtrlCClearsTheProgressLine) {
  TempFolder folder("velora-habits");
  const std::string dir = folder.path();
  // Hours of audio: the run is still going when Ctrl-C comes.
  writeLongSilence(dir + "/long.wav", 540'000'000);
  const std::optional<RunResult> terminal =
      runOnTerminal("exec " + std::string(VELORA_HOST_CLI) + " process " + kProbe +
                        " long.wav out.wav",
                    dir, "elapsed");
  if (!terminal) GTEST_SKIP() << "no pseudo-terminal to run on";
  const std::string& output = terminal->output;
  EXPECT_EQ(terminal->exitCode, -1) << output;  // ended by the signal
  const size_t line = output.rfind("\rprocessing ");
  ASSERT_NE(line, std::string::npos) << output;
  const size_t width = output.find("elapsed", line) + 7 - (line + 1);
  EXPECT_NE(output.find("\r" + std::string(width, ' ') + "\r", line), std::string::npos)
      << output;
  EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"long.wav"});
}
