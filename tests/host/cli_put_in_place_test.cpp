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
#include <cstring>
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

// A flag of the file system (chattr +a: FS_APPEND_FL, +i: FS_IMMUTABLE_FL),
// which only root may set: such a file may not be renamed over, nor
// rewritten (an append-only one only added to).
bool setFileFlag(const std::string& path, int flag, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | flag : flags & ~flag;
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

const char* const kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Whether the tests may run velora-host as another user (nobody), as root can.
bool canRunAsNobody(const std::string& dir) {
  return geteuid() == 0 && runCommand(std::string(kAsNobody) + "true", dir).exitCode == 0;
}

struct stat statOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info;
}

bool isBankFile(const std::string& bytes) { return bytes.rfind("CcnK", 0) == 0; }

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
// rename() onto one of targets: there atRename acts on it, and it is then
// let go.  Its standard output goes to out (/dev/null when -1).  Whether it
// got there, how it ended and what it wrote on standard error.
struct TracedRun {
  bool traced = false;   // it could be run under ptrace
  bool stopped = false;
  int status = 0;
  std::string errors;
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

TracedRun stopAtFirstRename(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& targets,
                            const std::function<void(pid_t)>& atRename, int out = -1) {
  std::vector<std::string> line = {VELORA_HOST_CLI};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  TracedRun run;
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(out >= 0 ? out : null, 1);
    dup2(errors[1], 2);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) ::signal(s, SIG_DFL);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errors[1]);
  // Its few lines fit in the pipe; read once it has ended.
  const auto ended = [&run, &errors] {
    char buffer[4096];
    while (const ssize_t n = read(errors[0], buffer, sizeof buffer))
      if (n > 0) run.errors.append(buffer, static_cast<size_t>(n));
      else if (errno != EINTR) break;
    close(errors[0]);
    return run;
  };
  if (pid < 0 || waitpid(pid, &run.status, 0) != pid || !WIFSTOPPED(run.status)) return ended();
  run.traced = true;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    deliver = 0;
    if (waitpid(pid, &run.status, 0) != pid || !WIFSTOPPED(run.status)) return ended();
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
    atRename(pid);
    run.stopped = true;
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    waitpid(pid, &run.status, 0);
    return ended();
  }
}

}  // namespace

// What a rename would refuse is refused before the run: an append-only or
// immutable file (chattr +a, +i) can be neither replaced nor rewritten, by
// root either.  The run says why and changes no file.
TEST(VeloraHostPutInPlace, AnAppendOnlyOrImmutableFileIsRefusedBeforeTheRun) {
  struct Case {
    std::string file;
    int flag;
    std::string reason;
  };
  for (const Case& c : {Case{"b.fxb", FS_APPEND_FL, "the file is append-only"},
                        Case{"out.wav", FS_APPEND_FL, "the file is append-only"},
                        Case{"p.fxp", FS_IMMUTABLE_FL, "the file is immutable"}}) {
    SCOPED_TRACE(c.file);
    TempFolder folder("velora-cli");
    const std::string dir = folder.path();
    ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
    writeEarlierFiles(dir);
    if (!setFileFlag(dir + "/" + c.file, c.flag, true))
      GTEST_SKIP() << "this user or the file system of " << dir << " cannot set chattr flags";
    RunResult r = runHost("process " + kProbe + " in.wav " + kOutputs + " --set 0=0.5", dir);
    setFileFlag(dir + "/" + c.file, c.flag, false);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: cannot write '" + c.file + "': " + c.reason + "\n"))
        << r.output;
    EXPECT_FALSE(contains(r.output, "plug-in:")) << "refused only after the run\n" << r.output;
    EXPECT_EQ(earlierFilesKept(dir), 3);
    EXPECT_EQ(folderEntries(dir),
              (std::vector<std::string>{"b.fxb", "in.wav", "out.wav", "p.fxp"}));
  }
}

// A refusal no check before the run can foresee (here the bank is made
// append-only while OUT is put in place) shows only at the bank's rename:
// OUT is in place by then, the program file is not put in place, and the
// message names what was written.
TEST(VeloraHostPutInPlace, ARefusalOnlyTheRenameMeetsNamesTheFilesAlreadyWritten) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  writeEarlierFiles(dir);
  std::vector<std::string> targets;
  for (const auto& [name, bytes] : kEarlier) targets.push_back(dir + "/" + name);
  bool flagged = false;
  const TracedRun run = stopAtFirstRename(
      {"process", kProbe, dir + "/in.wav", targets[0], "--save-bank", targets[1],
       "--save-preset", targets[2]},
      {targets[0]}, [&](pid_t) { flagged = setFileFlag(targets[1], FS_APPEND_FL, true); });
  setFileFlag(targets[1], FS_APPEND_FL, false);
  if (!run.traced) GTEST_SKIP() << "velora-host cannot be run under ptrace here";
  ASSERT_TRUE(run.stopped) << "no rename onto OUT; status " << run.status;
  if (!flagged) GTEST_SKIP() << "this user or the file system cannot set chattr +a";
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.errors,
            "velora-host: cannot write '" + targets[1] +
                "': Operation not permitted; already written: '" + targets[0] + "'\n");
  EXPECT_NE(readFileBytes(targets[0]), kEarlier[0].second);
  EXPECT_EQ(readFileBytes(targets[1]), kEarlier[1].second);
  EXPECT_EQ(readFileBytes(targets[2]), kEarlier[2].second);
  EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"b.fxb", "in.wav", "out.wav", "p.fxp"}));
}

// A file we may write but do not own cannot be replaced without becoming
// ours (only root may give a file away): it is written in place, and stays
// its owner's, with its mode and ACL.
TEST(VeloraHostPutInPlace, AnotherUsersFileIsWrittenInPlaceAndStaysTheirs) {
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t owner;  // of the folder and the bank
    mode_t bankMode;
    std::string acl;  // none when empty
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"0600 with an ACL entry for the writer", 0777, 0, 0600,
       "user::rw- user:65534:rw- group::--- mask::rw- other::---", kAsNobody},
      {"0666 in a folder without the sticky bit", 0777, 0, 0666, "", kAsNobody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("velora-cli");
    const std::string dir = folder.path();
    if (!canRunAsNobody(dir)) GTEST_SKIP() << "needs root, to run velora-host as nobody";
    ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
    chmod((dir + "/in.wav").c_str(), 0644);
    const std::string bank = dir + "/b.fxb";
    std::ofstream(bank) << "an earlier bank";
    ASSERT_EQ(chown(bank.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chown(dir.c_str(), c.owner, c.owner), 0);
    chmod(dir.c_str(), c.folderMode);
    chmod(bank.c_str(), c.bankMode);
    if (!c.acl.empty() && !setAcl(bank, c.acl))
      GTEST_SKIP() << "the file system of " << dir << " takes no ACLs";
    const mode_t mode = statOf(bank).st_mode;  // with an ACL, its group bits show the mask
    RunResult r = runCommand(c.prefix + VELORA_HOST_CLI + " process " + kProbe +
                                 " in.wav out.wav --save-bank b.fxb",
                             dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(isBankFile(readFileBytes(bank)));
    const struct stat info = statOf(bank);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.owner);
    EXPECT_EQ(info.st_mode, mode);
    if (!c.acl.empty()) {
      EXPECT_EQ(aclText(bank), c.acl);
    }
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"b.fxb", "in.wav", "out.wav"}));
  }
}

// In a folder with the sticky bit such as /tmp only the file's or the
// folder's owner (or a process with CAP_FOWNER) may replace a file, and
// writing into another user's file there would hand the bank to whoever
// put the file in our way: it is refused before the run, and OUT, written
// before it, stays as it was.
TEST(VeloraHostPutInPlace, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheRun) {
  struct Case {
    const char* name;
    uid_t owner;   // of the folder and the bank
    uid_t writer;  // of OUT, which the writer may replace
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"0666 bank of root's, written by nobody", 0, 65534, kAsNobody},
      {"root without CAP_FOWNER, in another user's folder", 65534, 0,
       "setpriv --bounding-set -fowner "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("velora-cli");
    const std::string dir = folder.path();
    if (!canRunAsNobody(dir)) GTEST_SKIP() << "needs root, to run velora-host as nobody";
    ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
    chmod((dir + "/in.wav").c_str(), 0644);
    writeEarlierFiles(dir);
    const std::string bank = dir + "/b.fxb", out = dir + "/out.wav";
    ASSERT_EQ(chown(bank.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chown(out.c_str(), c.writer, c.writer), 0);
    ASSERT_EQ(chown(dir.c_str(), c.owner, c.owner), 0);
    chmod(dir.c_str(), 01777);
    chmod(bank.c_str(), 0666);
    RunResult r = runCommand(c.prefix + VELORA_HOST_CLI + " process " + kProbe +
                                 " in.wav out.wav --save-bank b.fxb",
                             dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: cannot write 'b.fxb': another user's file in a "
                                   "shared folder (sticky bit): only its owner may replace it\n"))
        << r.output;
    EXPECT_FALSE(contains(r.output, "plug-in:")) << "refused only after the run\n" << r.output;
    EXPECT_EQ(earlierFilesKept(dir), 3);
    EXPECT_EQ(statOf(bank).st_uid, c.owner);
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"b.fxb", "in.wav", "out.wav", "p.fxp"}));
  }
}

// A rename would split a file with more hard links: its other names would
// keep the old bytes.  It is written in place (longer or shorter than it
// was), and every name gives the new file.
TEST(VeloraHostPutInPlace, AFileWithMoreLinksIsWrittenInPlace) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  // OUT was longer than it is now, the bank shorter.
  std::ofstream(dir + "/out.wav") << std::string(1 << 20, 'x');
  std::ofstream(dir + "/b.fxb") << "an earlier bank";
  for (const char* name : {"out.wav", "b.fxb"})
    ASSERT_EQ(link((dir + "/" + name).c_str(), (dir + "/other-" + name).c_str()), 0);
  const std::string run = "process " + kProbe + " in.wav ";
  RunResult r = runHost(run + "out.wav --save-bank b.fxb", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  RunResult fresh = runHost(run + "fresh.wav --save-bank fresh.fxb", dir);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
  for (const char* name : {"out.wav", "b.fxb"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    // Compared whole, not printed: OUT was a megabyte.
    EXPECT_TRUE(readFileBytes(path) == readFileBytes(dir + "/fresh" + strchr(name, '.')));
    EXPECT_TRUE(readFileBytes(dir + "/other-" + name) == readFileBytes(path));
    EXPECT_EQ(statOf(path).st_nlink, 2u);
  }
  EXPECT_EQ(folderEntries(dir),
            (std::vector<std::string>{"b.fxb", "fresh.fxb", "fresh.wav", "in.wav",
                                      "other-b.fxb", "other-out.wav", "out.wav"}));
}

// Reading a file's user attributes needs read access: one its owner made
// write-only (0200) cannot have them carried to a new file.  It is written
// in place and keeps them.
TEST(VeloraHostPutInPlace, AFileItsOwnerMayNotReadKeepsItsUserAttributes) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  const std::string bank = dir + "/b.fxb";
  std::ofstream(bank) << "an earlier bank";
  const std::string origin = "made by hand";
  if (setxattr(bank.c_str(), "user.origin", origin.data(), origin.size(), 0) != 0)
    GTEST_SKIP() << "the file system of " << dir << " takes no user extended attributes";
  // Root reads any file: the bank is nobody's, and nobody writes it.
  std::string prefix;
  if (geteuid() == 0) {
    if (!canRunAsNobody(dir)) GTEST_SKIP() << "root cannot run velora-host as nobody here";
    chmod(dir.c_str(), 0777);
    chmod((dir + "/in.wav").c_str(), 0644);
    ASSERT_EQ(chown(bank.c_str(), 65534, 65534), 0);
    prefix = kAsNobody;
  }
  chmod(bank.c_str(), 0200);
  RunResult r = runCommand(prefix + VELORA_HOST_CLI + " process " + kProbe +
                               " in.wav out.wav --save-bank b.fxb",
                           dir);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(statOf(bank).st_mode & 07777, 0200u);
  chmod(bank.c_str(), 0600);
  EXPECT_EQ(attributeOf(bank, "user.origin"), origin);
  EXPECT_TRUE(isBankFile(readFileBytes(bank)));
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
    // Held a while, long enough for a signal it does not hold back to end it.
    const TracedRun run = stopAtFirstRename(
        {"process", kProbe, dir + "/in.wav", targets[0], "--save-bank", targets[1],
         "--save-preset", targets[2]},
        targets, [signal](pid_t pid) {
          kill(pid, signal);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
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

// `velora-host process ... OUT --save-bank B | true`, or `2>&1 | head -1`:
// the reader is gone before the files are put in place.  The messages so
// far, a warning or the summary's first lines, are sent before that, so the
// run ends there, as SIGPIPE asks, with nothing changed and no temporary
// file left.
TEST(VeloraHostPutInPlace, AReaderGoneBeforeTheFilesArePutInPlaceChangesNoFile) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio warned = noiseAudio(1000);
  warned[1][500] = NAN;
  ASSERT_TRUE(writeSound(dir + "/warned.wav", warned, 44100));
  ASSERT_TRUE(writeSound(dir + "/plain.wav", noiseAudio(1000), 44100));
  for (const char* input : {"warned.wav", "plain.wav"}) {
    SCOPED_TRACE(input);
    std::ofstream(dir + "/out.wav") << "an earlier output";
    std::ofstream(dir + "/b.fxb") << "an earlier bank";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // the reader went away
    const pid_t pid = startHost({"process", kProbe, dir + "/" + input, dir + "/out.wav",
                                 "--save-bank", dir + "/b.fxb"},
                                dir + "/config", ends[1]);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(readFileBytes(dir + "/out.wav"), "an earlier output");
    EXPECT_EQ(readFileBytes(dir + "/b.fxb"), "an earlier bank");
    EXPECT_EQ(folderEntries(dir),
              (std::vector<std::string>{"b.fxb", "out.wav", "plain.wav", "warned.wav"}));
  }
}

// A reader lost once the files are in place cost only the messages after
// them: the run ends as SIGPIPE asks, and says on standard error that the
// files were written, not as if it had failed to write them.
TEST(VeloraHostPutInPlace, AReaderLostAfterTheFilesAreInPlaceIsSaidAsSuch) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", noiseAudio(1000), 44100));
  writeEarlierFiles(dir);
  const std::string out = dir + "/out.wav";
  const std::string bank = dir + "/b.fxb";
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const TracedRun run = stopAtFirstRename(
      {"process", kProbe, dir + "/in.wav", out, "--save-bank", bank}, {out},
      [&](pid_t) { close(ends[0]); }, ends[1]);
  close(ends[1]);
  if (!run.traced) GTEST_SKIP() << "velora-host cannot be run under ptrace here";
  ASSERT_TRUE(run.stopped) << "no rename onto OUT; status " << run.status;
  ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGPIPE);
  EXPECT_EQ(run.errors,
            "velora-host: cannot write standard output: Broken pipe; the files were written all "
            "the same: '" + out + "', '" + bank + "'\n");
  EXPECT_NE(readFileBytes(out), kEarlier[0].second);
  EXPECT_TRUE(isBankFile(readFileBytes(bank)));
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
