// The end of a velora-host run as a user meets it: OUT, the bank and the
// program file are put in place together or not at all, whether OUT's place
// refuses it, a signal comes meanwhile or the reader of the messages went
// away; and a file written over keeps its ACL and user attributes.
#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kProbe = VELORA_PROBE_PLUGIN;

// The three files of a run, each with what an earlier run left in it.
const std::vector<std::pair<std::string, std::string>> kEarlier = {
    {"out.wav", "an earlier output"},
    {"b.fxb", "an earlier bank"},
    {"p.fxp", "an earlier program"}};
const std::string kOutputs = "out.wav --save-bank b.fxb --save-preset p.fxp";

void writeEarlierFiles(const std::string& dir) {
  for (const auto& [name, bytes] : kEarlier) std::ofstream(dir + "/" + name) << bytes;
}

// How many of the three files still hold what the earlier run left.
int earlierFilesKept(const std::string& dir) {
  int kept = 0;
  for (const auto& [name, bytes] : kEarlier) kept += readFileBytes(dir + "/" + name) == bytes;
  return kept;
}

// The file system's append-only flag (chattr +a), which only root may set:
// such a file may be written to, but not renamed over.
bool setAppendOnly(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

const char* const kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// The access ACL as text, ids as numbers ("(none)" when it cannot be read).
std::string aclText(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "(none)";
  char* text = acl_to_any_text(acl, nullptr, ' ', TEXT_NUMERIC_IDS);
  const std::string shown = text ? text : "(none)";
  acl_free(text);
  acl_free(acl);
  return shown;
}

bool setAcl(const std::string& path, const std::string& text) {
  acl_t acl = acl_from_text(text.c_str());
  if (!acl) return false;
  const bool set = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
  acl_free(acl);
  return set;
}

std::string attributeOf(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "(none)" : std::string(value, static_cast<size_t>(size));
}

// velora-host with the arguments, stopped by ptrace as it enters the first
// rename() onto one of targets: there it is sent the signal and held a
// while, long enough for a signal it does not hold back to end it, then
// let go.  Whether it got there, and how it ended.
struct TracedRun {
  bool traced = false;   // it could be run under ptrace
  bool stopped = false;
  int status = 0;
};

bool isRename(unsigned long long call) {
  return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2;
}

std::string stringAt(pid_t pid, unsigned long long address) {
  std::string text;
  const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  char c = 0;
  while (mem >= 0 && text.size() < 4096 &&
         pread(mem, &c, 1, static_cast<off_t>(address + text.size())) == 1 && c != 0)
    text.push_back(c);
  if (mem >= 0) close(mem);
  return text;
}

TracedRun signalAtFirstRename(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& targets, int signal) {
  std::vector<std::string> line = {VELORA_HOST_CLI};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) ::signal(s, SIG_DFL);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  TracedRun run;
  if (pid < 0 || waitpid(pid, &run.status, 0) != pid || !WIFSTOPPED(run.status)) return run;
  run.traced = true;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    deliver = 0;
    if (waitpid(pid, &run.status, 0) != pid || !WIFSTOPPED(run.status)) return run;
    if (WSTOPSIG(run.status) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(run.status);  // a signal of its own: passed on
      continue;
    }
    user_regs_struct regs{};
    ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
    // On entry the result register still holds -ENOSYS.
    const bool entering = static_cast<long long>(regs.rax) == -ENOSYS;
    if (!entering || !isRename(regs.orig_rax)) continue;
    const std::string to = stringAt(pid, regs.orig_rax == SYS_rename ? regs.rsi : regs.r10);
    if (std::find(targets.begin(), targets.end(), to) == targets.end()) continue;
    kill(pid, signal);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.stopped = true;
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    waitpid(pid, &run.status, 0);
    return run;
  }
}

}  // namespace

// When OUT cannot be put in place after all (the checks before the run
// cannot foresee every refusal of a rename), the bank and program files
// the run made are not put in place either: the run changes no file.
// Two refusals a user meets: OUT with the append-only flag (chattr +a:
// written to, never replaced), and OUT owned by another user in a shared
// folder with the sticky bit (such as /tmp), where only its owner may
// replace it, though it is 0666.
TEST(VeloraHostPutInPlace, AnOutThatCannotBePutInPlaceChangesNoFile) {
  struct Case {
    const char* name;
    // Makes OUT's place refuse it; the command's prefix, or nothing to skip.
    std::function<std::optional<std::string>(const std::string& dir)> refuse;
    std::function<void(const std::string& dir)> undo;
  };
  const std::vector<Case> cases = {
      {"append-only OUT",
       [](const std::string& dir) -> std::optional<std::string> {
         if (!setAppendOnly(dir + "/out.wav", true)) return std::nullopt;
         return "";
       },
       [](const std::string& dir) { setAppendOnly(dir + "/out.wav", false); }},
      {"another user's OUT in a sticky folder",
       [](const std::string& dir) -> std::optional<std::string> {
         if (geteuid() != 0 || runCommand(std::string(kAsNobody) + "true", dir).exitCode != 0)
           return std::nullopt;
         chmod(dir.c_str(), 01777);
         chmod((dir + "/out.wav").c_str(), 0666);
         for (const char* own : {"b.fxb", "p.fxp"})
           if (chown((dir + "/" + own).c_str(), 65534, 65534) != 0) return std::nullopt;
         chmod((dir + "/in.wav").c_str(), 0644);
         return kAsNobody;
       },
       [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("velora-cli");
    const std::string dir = folder.path();
    ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
    writeEarlierFiles(dir);
    const std::optional<std::string> prefix = c.refuse(dir);
    if (!prefix) {
      std::printf("skipped '%s': this system or user cannot make it\n", c.name);
      continue;
    }
    RunResult r = runCommand(*prefix + VELORA_HOST_CLI + " process " + kProbe + " in.wav " +
                                 kOutputs + " --set 0=0.5",
                             dir);
    c.undo(dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(
        contains(r.output, "velora-host: cannot write 'out.wav': Operation not permitted\n"))
        << r.output;
    EXPECT_FALSE(contains(r.output, "saved:")) << r.output;
    EXPECT_EQ(earlierFilesKept(dir), 3);
    EXPECT_EQ(folderEntries(dir),
              (std::vector<std::string>{"b.fxb", "in.wav", "out.wav", "p.fxp"}));
  }
}

// A signal that comes while the files are put in place (here: as the first
// rename starts) ends the run only once all of them are in place, with the
// signal's status; never with some files new and others old.
TEST(VeloraHostPutInPlace, ASignalWhileTheFilesArePutInPlaceComesAfterAll) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    writeEarlierFiles(dir);
    std::vector<std::string> targets;
    for (const auto& [name, bytes] : kEarlier) targets.push_back(dir + "/" + name);
    const TracedRun run = signalAtFirstRename(
        {"process", kProbe, dir + "/in.wav", targets[0], "--save-bank", targets[1],
         "--save-preset", targets[2]},
        targets, signal);
    if (!run.traced) GTEST_SKIP() << "velora-host cannot be run under ptrace here";
    ASSERT_TRUE(run.stopped) << "no rename onto the outputs; status " << run.status;
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), signal);
    EXPECT_EQ(earlierFilesKept(dir), 0) << "some files were put in place, others not";
    EXPECT_EQ(folderEntries(dir),
              (std::vector<std::string>{"b.fxb", "in.wav", "out.wav", "p.fxp"}));
    Sound out;
    ASSERT_TRUE(readSound(dir + "/out.wav", out));
    EXPECT_EQ(out.audio[0].size(), 1000u);
  }
}

// `velora-host process ... 2>&1 | head -1`: the reader is gone when a
// message comes.  A warning before the files are put in place ends the run
// there, as SIGPIPE asks, with nothing changed and no temporary file left;
// messages after it (the levels) find the files in place.
TEST(VeloraHostPutInPlace, AReaderThatWentAwayLeavesNoTemporaryFile) {
  struct Case {
    const char* input;
    bool outPutInPlace;
  };
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio warned = noiseAudio(1000);
  warned[1][500] = NAN;
  ASSERT_TRUE(writeSound(dir + "/warned.wav", warned, 44100));
  ASSERT_TRUE(writeSound(dir + "/plain.wav", noiseAudio(1000), 44100));
  for (const Case& c : {Case{"warned.wav", false}, Case{"plain.wav", true}}) {
    SCOPED_TRACE(c.input);
    std::ofstream(dir + "/out.wav") << "an earlier output";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // the reader went away
    const pid_t pid =
        startHost({"process", kProbe, dir + "/" + c.input, dir + "/out.wav"}, dir + "/config", ends[1]);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(readFileBytes(dir + "/out.wav") != "an earlier output", c.outPutInPlace);
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"out.wav", "plain.wav", "warned.wav"}));
  }
}

// cp keeps them, and so does velora-host: a file written over (OUT, a bank
// or a program file) keeps its access ACL, without its group gaining the
// mask's access, and its user extended attributes.
TEST(VeloraHostPutInPlace, AFileWrittenOverKeepsItsAclAndUserAttributes) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  writeEarlierFiles(dir);
  const std::string acl = "user::rw- user:65534:rw- group::r-- mask::rw- other::r--";
  for (const auto& [name, bytes] : kEarlier) {
    const std::string path = dir + "/" + name;
    if (!setAcl(path, acl) && errno == ENOTSUP)
      GTEST_SKIP() << "the file system of " << dir << " takes no ACLs";
    ASSERT_EQ(aclText(path), acl) << name;
    const std::string origin = "made for " + name;
    if (setxattr(path.c_str(), "user.origin", origin.data(), origin.size(), 0) != 0 &&
        errno == ENOTSUP)
      GTEST_SKIP() << "the file system of " << dir << " takes no user extended attributes";
  }
  RunResult r = runHost("process " + kProbe + " in.wav " + kOutputs, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(earlierFilesKept(dir), 0);
  for (const auto& [name, bytes] : kEarlier) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(aclText(path), acl) << name;
    EXPECT_EQ(attributeOf(path, "user.origin"), "made for " + name) << name;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u) << name << ": the group class shows the mask";
  }
}
