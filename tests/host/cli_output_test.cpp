// The files velora-host writes, as a user meets them: checked before any
// audio goes through, written as file tools write, never left half-made.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kProbe = VELORA_PROBE_PLUGIN;

// A 16-bit mono WAV of silence at 44.1 kHz that takes no room on the disk:
// a header, then the file grown to the length it announces (sparse).
void writeLongSilence(const std::string& path, uint32_t frames) {
  const uint32_t dataBytes = frames * 2;
  std::string header;
  auto little = [&header](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>(value >> (8 * i)));
  };
  header += "RIFF";
  little(36 + dataBytes, 4);
  header += "WAVEfmt ";
  little(16, 4);
  little(1, 2);          // PCM
  little(1, 2);          // channels
  little(44100, 4);      // rate
  little(44100 * 2, 4);  // bytes per second
  little(2, 2);          // bytes per frame
  little(16, 2);         // bits
  header += "data";
  little(dataBytes, 4);
  std::ofstream(path, std::ios::binary) << header;
  std::filesystem::resize_file(path, header.size() + dataBytes);
}

// Stereo float frames of 0.5 and 0.25, with the samples given replaced.
struct Replaced {
  size_t frame;
  size_t channel;
  float value;
};
Audio steadyAudio(size_t frames, const std::vector<Replaced>& replaced = {}) {
  Audio audio = {std::vector<float>(frames, 0.5f), std::vector<float>(frames, 0.25f)};
  for (const Replaced& r : replaced) audio[r.channel][r.frame] = r.value;
  return audio;
}

std::string tagOf(const std::string& path, int type) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return "(unreadable)";
  const char* text = sf_get_string(file, type);
  std::string tag = text ? text : "";
  sf_close(file);
  return tag;
}

unsigned permissionsOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// velora-host started without a shell, its output discarded and the
// interrupting signals at their default action whatever the test runner
// set; the child's id, or -1.
pid_t startHost(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {VELORA_HOST_CLI};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Whether a name beginning with prefix appears in the folder within the
// bound.
bool waitForEntry(const std::string& dir, const std::string& prefix) {
  for (int tries = 0; tries < 12000; ++tries) {
    for (const std::string& name : folderEntries(dir))
      if (name.rfind(prefix, 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// An AIFF header counts at most 4 GiB of audio: an output that would pass
// it is refused before anything is processed (a WAV one goes to RF64).
TEST(VeloraHostOutput, AiffPastFourGigabytesIsRefusedBeforeProcessing) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  // 540 000 000 frames: 4.32 GB as stereo 32-bit float.
  writeLongSilence(dir + "/long.wav", 540'000'000);
  for (const char* name : {"out.aiff", "OUT.AIF"}) {
    RunResult r = runHost("process " + kProbe + " long.wav " + name, dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(contains(r.output, std::string("velora-host: cannot write '") + name +
                                       "': its 540000000 frames of 2 channels would take 4.3 "
                                       "GB, more than an AIFF header can count (4 GiB); write "
                                       ".wav (RF64 past 4 GiB) or .flac instead"))
        << r.output;
    EXPECT_FALSE(contains(r.output, "frames:")) << r.output;
  }
  EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"long.wav"});
}

// Reported on stderr, with where the first lies; formats that hold no such
// numbers get 0 for them (and clip nothing on their account).
TEST(VeloraHostOutput, NonFiniteSamplesAreCountedAndWrittenAsZeroWhereTheFormatHasNone) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const float inf = INFINITY;
  const std::vector<Replaced> odd = {{100, 1, NAN}, {300, 0, inf}, {301, 1, -inf}};
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(1000, odd), 44100));
  const std::string inputWarning =
      "velora-host: warning: 'in.wav' holds 3 samples that are not finite numbers (NaN or "
      "infinite), the first at frame 100 of channel 2";

  RunResult r = runHost("process " + kProbe + " in.wav out.flac --set 0=0.5", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.output, inputWarning)) << r.output;
  EXPECT_TRUE(contains(r.output, "velora-host: warning: 3 output samples were not finite "
                                 "numbers; FLAC, 24-bit holds none, so they were written as 0"))
      << r.output;
  EXPECT_FALSE(contains(r.output, "clipped")) << r.output;
  // The levels are those of the finite samples.
  EXPECT_FALSE(contains(r.output, "nan")) << r.output;
  EXPECT_FALSE(contains(r.output, "inf (")) << r.output;
  Sound flac;
  ASSERT_TRUE(readSound(dir + "/out.flac", flac));
  const Audio expected = steadyAudio(1000, {{100, 1, 0.0f}, {300, 0, 0.0f}, {301, 1, 0.0f}});
  ASSERT_EQ(flac.audio.size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(flac.audio[c].size(), 1000u);
    for (size_t n = 0; n < 1000; ++n)
      ASSERT_NEAR(flac.audio[c][n], 0.5f * expected[c][n], 1.0f / (1 << 23)) << c << " " << n;
  }

  // Float holds them as they are.
  r = runHost("process " + kProbe + " in.wav out.wav --set 0=0.5", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.output, inputWarning)) << r.output;
  EXPECT_FALSE(contains(r.output, "written as 0")) << r.output;
  Sound wav;
  ASSERT_TRUE(readSound(dir + "/out.wav", wav));
  EXPECT_TRUE(std::isnan(wav.audio[1][100]));
  EXPECT_EQ(wav.audio[0][300], inf);

  r = runHost("process " + kProbe + " out.flac again.flac", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(contains(r.output, "warning")) << r.output;
}

// Ctrl-C, a kill or a closed terminal: the temporary file goes, an existing
// OUT stays as it was, and the process ends as the signal asks (128 + N).
TEST(VeloraHostOutput, AnInterruptedRunLeavesNoTemporaryFile) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  // Over three hours: far more than a run gets before the signal.
  writeLongSilence(dir + "/long.wav", 540'000'000);
  std::ofstream(dir + "/out.ogg") << "an earlier output";
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t pid = startHost({"process", kProbe, dir + "/long.wav", dir + "/out.ogg"});
    ASSERT_GT(pid, 0);
    const bool started = waitForEntry(dir, "out.ogg.");
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(started) << "no temporary file appeared";
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"long.wav", "out.ogg"}))
        << "signal " << signal;
    EXPECT_EQ(readFileBytes(dir + "/out.ogg"), "an earlier output");
  }
}

// What would fail only after the whole input went through is refused
// before the plug-in is even loaded, with the system's reason.
TEST(VeloraHostOutput, OutputPathsAreCheckedBeforeAnyAudioIsProcessed) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(100), 44100));
  ASSERT_EQ(link((dir + "/in.wav").c_str(), (dir + "/in-link.wav").c_str()), 0);
  std::filesystem::create_directory(dir + "/folder.wav");
  std::filesystem::create_directory(dir + "/sub");
  const auto before = folderEntries(dir);
  const std::string input = readFileBytes(dir + "/in.wav");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"in.wav folder.wav", "cannot write 'folder.wav': Is a directory"},
      {"in.wav missing/out.wav", "cannot write 'missing/out.wav': No such file or directory"},
      {"in.wav in.wav/out.wav", "cannot write 'in.wav/out.wav': Not a directory"},
      {"in.wav out.wav --save-bank missing/b.fxb",
       "cannot write 'missing/b.fxb': No such file or directory"},
      {"--save-preset folder.wav", "cannot write 'folder.wav': Is a directory"},
      {"in.wav out.wav --save-bank ./out.wav",
       "cannot write './out.wav': OUT and --save-bank name the same file"},
      {"in.wav in.wav --save-bank in.wav",
       "cannot write 'in.wav': OUT and --save-bank name the same file"},
      {"in.wav out.wav --save-preset in-link.wav",
       "cannot write 'in-link.wav': --save-preset names the input file IN"},
      {"in.wav --save-bank b.fxb --save-preset sub/../b.fxb",
       "cannot write 'sub/../b.fxb': --save-bank and --save-preset name the same file"},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " " + c.arguments, dir);
    EXPECT_EQ(r.exitCode, 1) << c.arguments << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: " + c.message)) << c.arguments << "\n"
                                                                  << r.output;
    EXPECT_FALSE(contains(r.output, "plug-in:")) << c.arguments << "\n" << r.output;
  }
  EXPECT_EQ(folderEntries(dir), before);
  EXPECT_TRUE(folderEntries(dir + "/sub").empty());
  EXPECT_EQ(readFileBytes(dir + "/in.wav"), input);
}

// A file written over keeps its permission bits, a symbolic link keeps
// pointing at the file it names and that file gets the audio, and a file we
// may not write is refused as cp refuses it.
TEST(VeloraHostOutput, WritingOverAFileKeepsWhatItIs) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(100), 44100));
  ASSERT_TRUE(writeSound(dir + "/out.wav", steadyAudio(10), 44100));
  chmod((dir + "/out.wav").c_str(), 0640);
  std::filesystem::create_directory(dir + "/sub");
  ASSERT_TRUE(writeSound(dir + "/sub/target.wav", steadyAudio(10), 44100));
  std::filesystem::create_symlink("sub/target.wav", dir + "/link.wav");
  std::filesystem::create_symlink("sub/new.wav", dir + "/dangling.wav");
  for (const char* out : {"out.wav", "link.wav", "dangling.wav"}) {
    RunResult r = runHost("process " + kProbe + " in.wav " + out + " --set 0=0.5", dir);
    ASSERT_EQ(r.exitCode, 0) << out << "\n" << r.output;
  }
  EXPECT_EQ(permissionsOf(dir + "/out.wav"), 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.wav"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/dangling.wav"));
  EXPECT_EQ(folderEntries(dir + "/sub"), (std::vector<std::string>{"new.wav", "target.wav"}));
  for (const char* written : {"out.wav", "sub/target.wav", "sub/new.wav"}) {
    Sound sound;
    ASSERT_TRUE(readSound(dir + "/" + written, sound)) << written;
    ASSERT_EQ(sound.audio[0].size(), 100u) << written;
    EXPECT_EQ(sound.audio[1][99], 0.125f) << written;
  }

  // Root may write a read-only file, as with cp: the refusal is seen by
  // another user.
  const std::string asUser =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (!asUser.empty() && runCommand(asUser + "true", dir).exitCode != 0)
    GTEST_SKIP() << "running as root, and setpriv cannot run a command as another user";
  chmod(dir.c_str(), 0777);
  ASSERT_TRUE(writeSound(dir + "/read-only.wav", steadyAudio(10), 44100));
  chmod((dir + "/read-only.wav").c_str(), 0444);
  const std::string kept = readFileBytes(dir + "/read-only.wav");
  RunResult r =
      runCommand(asUser + VELORA_HOST_CLI + " process " + kProbe + " in.wav read-only.wav", dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(contains(r.output, "velora-host: cannot write 'read-only.wav': Permission denied"))
      << r.output;
  EXPECT_EQ(readFileBytes(dir + "/read-only.wav"), kept);
}

// Title, artist and the like go to every output type that holds them.
TEST(VeloraHostOutput, TagsAreCarriedToTheOutput) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(2000), 44100,
                         SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                         {{SF_STR_TITLE, "Morning Take"},
                          {SF_STR_ARTIST, "Ana L\xc3\xba" "cia"},
                          {SF_STR_DATE, "2024-05-01"},
                          {SF_STR_COMMENT, "room mic"}}));
  struct Case {
    const char* name;
    bool holdsDate;
  };
  for (const Case& c : {Case{"out.wav", true}, Case{"out.flac", true}, Case{"out.ogg", true},
                        Case{"out.aiff", false}}) {
    RunResult r = runHost("process " + kProbe + " in.wav " + c.name, dir);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    const std::string path = dir + "/" + c.name;
    EXPECT_EQ(tagOf(path, SF_STR_TITLE), "Morning Take") << c.name;
    EXPECT_EQ(tagOf(path, SF_STR_ARTIST), "Ana L\xc3\xba" "cia") << c.name;
    if (c.holdsDate) {
      EXPECT_EQ(tagOf(path, SF_STR_DATE), "2024-05-01") << c.name;
    }
  }
}

// Nothing in the bytes depends on when the run was made.
TEST(VeloraHostOutput, TheSameRunWritesTheSameBytes) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio in = steadyAudio(3000);
  in[0][10] = 1.5f;
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  const std::vector<std::string> names = {"out.wav", "out.aiff", "out.flac"};
  std::vector<std::string> first;
  for (const std::string& name : names) {
    ASSERT_EQ(runHost("process " + kProbe + " in.wav " + name, dir).exitCode, 0) << name;
    first.push_back(readFileBytes(dir + "/" + name));
  }
  // Into the next second of the clock: a time stamp would differ now.
  const time_t start = time(nullptr);
  while (time(nullptr) == start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(runHost("process " + kProbe + " in.wav " + names[i], dir).exitCode, 0) << names[i];
    EXPECT_TRUE(readFileBytes(dir + "/" + names[i]) == first[i]) << names[i] << " differs";
  }
}
