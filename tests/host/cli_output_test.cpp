// The files velora-host writes, as a user meets them: checked before any
// audio goes through, written as file tools write, never left half-made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// A stereo file of the type given, open for writing.
SNDFILE* createSound(const std::string& path, int rate, int format) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = format;
  return sf_open(path.c_str(), SFM_WRITE, &info);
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

// A file tool knows its input: a NaN, an infinity or a value past the
// float range goes into the plug-in as 0 (so the plug-in's own recovery,
// which silences whole blocks, never starts), reported with where the first
// lies; the levels are those of what went in.
TEST(VeloraHostOutput, BadInputSamplesGoInAsZero) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const float inf = INFINITY;
  ASSERT_TRUE(writeSound(dir + "/in.wav",
                         steadyAudio(1000, {{100, 1, NAN}, {300, 0, inf}, {301, 1, -inf}}),
                         44100));
  // 64-bit samples beyond what a float holds.
  std::vector<double> wide(2000);
  for (size_t n = 0; n < 1000; ++n) {
    wide[2 * n] = 0.5;
    wide[2 * n + 1] = 0.25;
  }
  wide[2 * 50] = 1e39;
  wide[2 * 60 + 1] = -1e300;
  SNDFILE* file = createSound(dir + "/wide.wav", 44100, SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(sf_writef_double(file, wide.data(), 1000), 1000);
  sf_close(file);

  struct Case {
    std::string arguments;
    std::string warning;
    std::vector<Replaced> zeroed;
  };
  const std::string three =
      "velora-host: warning: 'in.wav' holds 3 samples that are not finite numbers (NaN or "
      "infinite) or beyond the range of 32-bit float, the first at frame 100 of channel 2; "
      "they went into the plug-in as 0\n";
  const std::string two =
      "velora-host: warning: 'wide.wav' holds 2 samples that are not finite numbers (NaN or "
      "infinite) or beyond the range of 32-bit float, the first at frame 50 of channel 1; "
      "they went into the plug-in as 0\n";
  const std::vector<Replaced> inZeroed = {{100, 1, 0.0f}, {300, 0, 0.0f}, {301, 1, 0.0f}};
  const std::vector<Replaced> wideZeroed = {{50, 0, 0.0f}, {60, 1, 0.0f}};
  const std::vector<Case> cases = {
      {"in.wav out.wav", three, inZeroed},
      {"in.wav out.flac", three, inZeroed},
      {"in.wav out.wav --double", three, inZeroed},
      {"wide.wav out.wav", two, wideZeroed},
      {"wide.wav out.flac --double", two, wideZeroed},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " " + c.arguments + " --set 0=0.5", dir);
    ASSERT_EQ(r.exitCode, 0) << c.arguments << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.warning)) << c.arguments << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "plug-in put out")) << c.arguments << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "clipped")) << r.output;
    EXPECT_TRUE(contains(r.output, "  in   1  peak 0.500000 (-6.02 dBFS)  rms 0.49")) << r.output;
    Sound out;
    const std::string name = c.arguments.substr(c.arguments.find(' ') + 1, 8);
    ASSERT_TRUE(readSound(dir + "/" + name.substr(0, name.find(' ')), out)) << c.arguments;
    const Audio expected = steadyAudio(1000, c.zeroed);
    ASSERT_EQ(out.audio.size(), 2u);
    for (size_t ch = 0; ch < 2; ++ch) {
      ASSERT_EQ(out.audio[ch].size(), 1000u);
      for (size_t n = 0; n < 1000; ++n)
        ASSERT_NEAR(out.audio[ch][n], 0.5f * expected[ch][n], 1.0f / (1 << 23))
            << c.arguments << " " << ch << " " << n;
    }
  }
  RunResult r = runHost("process " + kProbe + " out.flac again.flac", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(contains(r.output, "warning")) << r.output;
}

// A sample the plug-in puts out beyond what the output's float holds (the
// probe overloaded, as a broken plug-in might) is written as 0 and counted,
// never as an infinity.
TEST(VeloraHostOutput, OutputSamplesBeyondTheFloatRangeAreCountedAndWrittenAsZero) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio in(2, std::vector<float>(5000));
  in[0][1000] = 0.25f;
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  for (const char* precision : {"", " --double"}) {
    RunResult r = runHost("process " + kProbe + " in.wav out.wav --set 2=1" + precision, dir);
    ASSERT_EQ(r.exitCode, 0) << precision << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: warning: the plug-in put out 1 sample that is "
                                   "not a finite number (NaN or infinite) or beyond the range "
                                   "of 32-bit float, the one at frame 1000 of channel 1; it "
                                   "went into 'out.wav' as 0\n"))
        << precision << "\n" << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/out.wav", out));
    ASSERT_EQ(out.audio[0].size(), 5000u);
    for (const auto& channel : out.audio)
      for (float sample : channel) ASSERT_EQ(sample, 0.0f) << precision;
  }
}

// Beyond full scale: FLAC clips, Vorbis keeps the overs (for a player to
// clip or turn down), float keeps them silently; the warning says which.
TEST(VeloraHostOutput, OversAreReportedAsTheFormatTreatsThem) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio loud(2, std::vector<float>(20000));
  for (size_t n = 0; n < loud[0].size(); ++n)
    loud[0][n] = loud[1][n] = 1.5f * std::sin(0.01f * static_cast<float>(n));
  ASSERT_TRUE(writeSound(dir + "/loud.wav", loud, 44100));
  struct Case {
    const char* name;
    std::string warning;  // empty: none
    bool keptOvers;
  };
  const std::vector<Case> cases = {
      {"out.flac", "the output goes beyond full scale; FLAC, 24-bit clipped it", false},
      {"out.ogg",
       "the output goes beyond full scale; Ogg Vorbis keeps it as it is, but a player may clip "
       "it",
       true},
      {"out.wav", "", true},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " loud.wav " + c.name, dir);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    expectOnlyWarning(r, c.warning, c.name);
    Sound out;
    ASSERT_TRUE(readSound(dir + "/" + c.name, out)) << c.name;
    float peak = 0.0f;
    for (float sample : out.audio[0]) peak = std::max(peak, std::fabs(sample));
    EXPECT_EQ(peak > 1.2f, c.keptOvers) << c.name << " peak " << peak;
  }
}

// Ctrl-C, Ctrl-\\, a kill, a closed terminal or the file size limit: the
// temporary file goes, an existing OUT stays as it was, and the process
// ends as the signal asks (128 + N).
TEST(VeloraHostOutput, AnInterruptedRunLeavesNoTemporaryFile) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  // Over three hours: far more than a run gets before the signal.
  writeLongSilence(dir + "/long.wav", 540'000'000);
  std::ofstream(dir + "/out.ogg") << "an earlier output";
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ}) {
    const pid_t pid = startHost({"process", kProbe, dir + "/long.wav", dir + "/out.ogg"}, dir + "/config");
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

// A write past the file size limit (a full disk is met the same way) ends
// the run as SIGXFSZ asks, or, where that signal is ignored, fails it; either
// way with the system's reason and no temporary file left.
TEST(VeloraHostOutput, AWriteBeyondTheFileSizeLimitSaysWhyAndLeavesNothing) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  // Noise: 2.3 s of it takes far more room than the limit in every type.
  const Audio noise = noiseAudio(100000);
  ASSERT_TRUE(writeSound(dir + "/in.wav", noise, 44100));
  const std::string host = std::string(VELORA_HOST_CLI) + " process " + kProbe + " in.wav ";
  struct Case {
    std::string limit;
    int exitCode;
  };
  for (const Case& c : {Case{"ulimit -c 0; ulimit -f 16; ", 128 + SIGXFSZ},
                        Case{"ulimit -f 16; trap '' XFSZ; ", 1}}) {
    for (const char* name : {"out.ogg", "out.flac", "out.wav"}) {
      std::ofstream(dir + "/" + name) << "an earlier output";
      RunResult r = runCommand(c.limit + host + name, dir);
      EXPECT_EQ(r.exitCode, c.exitCode) << c.limit << name << "\n" << r.output;
      EXPECT_TRUE(contains(r.output, "velora-host: cannot write '" + std::string(name) +
                                         "': File too large\n"))
          << c.limit << name << "\n" << r.output;
      EXPECT_EQ(readFileBytes(dir + "/" + name), "an earlier output") << name;
      std::filesystem::remove(dir + "/" + name);
      EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"in.wav"})
          << c.limit << name;
    }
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
// may not write is refused as cp refuses it; so is one its owner made
// read-only, even to root, who could write it.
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

  // The user the tests run as, and (for root, whom the system lets write
  // anything) another user, who meets the system's refusal.
  chmod(dir.c_str(), 0777);
  ASSERT_TRUE(writeSound(dir + "/read-only.wav", steadyAudio(10), 44100));
  chmod((dir + "/read-only.wav").c_str(), 0444);
  const std::string kept = readFileBytes(dir + "/read-only.wav");
  struct Case {
    std::string prefix;
    std::string reason;
  };
  std::vector<Case> cases = {{"", geteuid() == 0 ? "the file is read-only" : "Permission denied"}};
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (geteuid() == 0 && runCommand(asNobody + "true", dir).exitCode == 0)
    cases.push_back({asNobody, "Permission denied"});
  for (const Case& c : cases) {
    RunResult r = runCommand(c.prefix + VELORA_HOST_CLI + " process " + kProbe +
                                 " in.wav read-only.wav",
                             dir);
    EXPECT_EQ(r.exitCode, 1) << c.prefix << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: cannot write 'read-only.wav': " + c.reason))
        << c.prefix << "\n" << r.output;
    EXPECT_EQ(readFileBytes(dir + "/read-only.wav"), kept) << c.prefix;
  }
}

// As cp does: a file written over keeps its owner and group (root may
// give them; another user keeps a group of theirs), and a new file, audio,
// bank or program, gets 0666 less the umask.
TEST(VeloraHostOutput, FilesWrittenOverKeepTheirOwnerAndNewOnesFollowTheUmask) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(100), 44100));
  const std::string run = std::string(VELORA_HOST_CLI) + " process " + kProbe +
                          " in.wav out.wav --save-bank b.fxb --save-preset p.fxp";
  const std::vector<std::string> written = {"out.wav", "b.fxb", "p.fxp"};
  for (const auto& [mask, bits] : {std::pair{"027", 0640u}, std::pair{"077", 0600u}}) {
    for (const std::string& name : written) std::filesystem::remove(dir + "/" + name);
    RunResult r = runCommand(std::string("umask ") + mask + "; " + run, dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& name : written)
      EXPECT_EQ(permissionsOf(dir + "/" + name), bits) << name << " under umask " << mask;
  }

  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  for (const std::string& name : written) {
    ASSERT_EQ(chown((dir + "/" + name).c_str(), 65534, 65534), 0);
    chmod((dir + "/" + name).c_str(), 0604);
  }
  RunResult r = runCommand("umask 077; " + run, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const std::string& name : written) {
    struct stat info {};
    ASSERT_EQ(stat((dir + "/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << name;
    EXPECT_EQ(info.st_gid, 65534u) << name;
    EXPECT_EQ(info.st_mode & 07777, 0604u) << name;
  }
}

// Any name the system takes is written, however little room it leaves for
// a temporary name beside it.
TEST(VeloraHostOutput, OutputNamesUpToTheSystemsLimitAreWritten) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", steadyAudio(100), 44100));
  const long limit = pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GE(limit, 249);
  const auto longest = static_cast<size_t>(limit);
  std::vector<std::string> names;
  for (size_t length = longest - 6; length <= longest; ++length)
    names.push_back(std::string(length - 4, 'n') + ".wav");
  // Two-byte characters up to the limit, then the extension.
  std::string accented;
  while (accented.size() + 2 + 5 <= longest) accented += "\xc3\xa9";
  names.push_back(accented + std::string(longest - 5 - accented.size(), 'e') + ".flac");
  for (const std::string& name : names) {
    const std::string bank = name.substr(0, name.rfind('.')) + ".fxb";
    RunResult r = runHost("process " + kProbe + " in.wav '" + name + "' --save-bank '" + bank +
                              "' --set 0=0.5",
                          dir);
    ASSERT_EQ(r.exitCode, 0) << name.size() << "\n" << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/" + name, out)) << name.size();
    ASSERT_EQ(out.audio[0].size(), 100u);
    EXPECT_EQ(out.audio[1][99], 0.125f);
    std::vector<std::string> expected = {bank, "in.wav", name};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(folderEntries(dir) == expected) << name.size() << ": a temporary file is left";
    std::filesystem::remove(dir + "/" + name);
    std::filesystem::remove(dir + "/" + bank);
  }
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

// A Broadcast WAV's 'bext' chunk (description, originator, the take's place
// on a timeline) goes from a WAV IN to a WAV OUT; other types hold none.
TEST(VeloraHostOutput, ABroadcastWavesChunkIsCarriedToWav) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  SF_BROADCAST_INFO written{};
  std::snprintf(written.description, sizeof written.description, "Scene 4, take 2");
  std::snprintf(written.originator, sizeof written.originator, "Field Recorder");
  // Fixed fields without a NUL.
  std::memcpy(written.origination_date, "2024-05-01", sizeof written.origination_date);
  std::memcpy(written.origination_time, "10:20:30", sizeof written.origination_time);
  written.time_reference_low = 0x89abcdef;  // some six hours in at 48 kHz
  written.time_reference_high = 0x1;
  written.version = 1;
  SNDFILE* file = createSound(dir + "/take.wav", 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(sf_command(file, SFC_SET_BROADCAST_INFO, &written, sizeof written), SF_TRUE);
  const std::vector<double> frames(2000, 0.25);
  sf_writef_double(file, frames.data(), 1000);
  sf_close(file);

  for (const char* name : {"out.wav", "out.flac"}) {
    RunResult r = runHost("process " + kProbe + " take.wav " + name, dir);
    ASSERT_EQ(r.exitCode, 0) << name << "\n" << r.output;
  }
  SF_BROADCAST_INFO read{};
  SF_INFO info{};
  file = sf_open((dir + "/out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  const int found = sf_command(file, SFC_GET_BROADCAST_INFO, &read, sizeof read);
  sf_close(file);
  ASSERT_EQ(found, SF_TRUE) << "out.wav has no 'bext' chunk";
  EXPECT_STREQ(read.description, "Scene 4, take 2");
  EXPECT_STREQ(read.originator, "Field Recorder");
  EXPECT_EQ(std::string(read.origination_date, 10), "2024-05-01");
  EXPECT_EQ(std::string(read.origination_time, 8), "10:20:30");
  EXPECT_EQ(read.time_reference_low, 0x89abcdefu);
  EXPECT_EQ(read.time_reference_high, 1u);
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
