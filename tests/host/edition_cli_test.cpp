// velora-host with our plug-ins, as a user runs it: factory programs by
// number or name, output aligned with the input, bank and program files
// that hold the plug-in's bank chunk, the program in effect, bad samples,
// and signals whatever threads the plug-in starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/vst_chunk_file.h"
#include "platform/preferences.h"
#include "presets/bank_chunk.h"
#include "presets/preset_buffer_format.h"
#include "sdk/vst/aeffect.h"
#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kPlugins = VELORA_PLUGIN_DIR;
constexpr auto kArdenId = static_cast<uint32_t>(fourCharCode("Vxa1"));

struct EditionIds {
  const char* name;
  uint32_t id;
  const char* domain;  // of its preferences
};
const EditionIds kEditions[] = {
    {"VeloraArden", kArdenId, "com.vantor.VeloraArden"},
    {"VeloraBrisk", static_cast<uint32_t>(fourCharCode("Vxb1")), "com.vantor.VeloraBrisk"},
    {"VeloraCove", static_cast<uint32_t>(fourCharCode("Vxc1")), "com.vantor.VeloraCove"},
};

ChunkPrograms programsInBankFile(const std::string& path) {
  const std::string bytes = readFileBytes(path);
  std::string error;
  auto file = readChunkFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
  EXPECT_TRUE(file) << path << ": " << error;
  if (!file) return {};
  auto programs = readChunkPrograms(file->chunk.data(), file->chunk.size(), kArdenId);
  EXPECT_TRUE(programs) << path;
  return programs.value_or(ChunkPrograms{});
}

// The 21 programs of a bank file's chunk.
ProgramStore programsOfBankFile(const std::string& path, uint32_t id) {
  const std::string bytes = readFileBytes(path);
  std::string error;
  auto file = readChunkFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
  ProgramStore programs{};
  if (!file || file->chunk.size() < kChunkHeadSize) return programs;
  auto bank = openStoredBuffer(file->chunk.data() + kChunkHeadSize,
                               file->chunk.size() - kChunkHeadSize, id, false);
  NamedPrograms named;
  EXPECT_TRUE(bank && readBankRecords(ByteReader(bank->body, bank->bodySize, bank->swap),
                                      bank->header.recordCount, programs, PresetRecord{}, named))
      << path;
  return programs;
}

}  // namespace

// With the Flat program every band is off or at 0 dB: what comes out is
// what went in, in place, sample for sample, however late the plug-in is.
TEST(EditionCli, FlatProgramGivesTheInputBackAligned) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  constexpr size_t kFrames = 60000;
  Audio in(2, std::vector<float>(kFrames, 0.0f));
  in[0][1000] = 0.5f;
  in[1][1000] = -0.25f;
  in[0][kFrames - 5] = 0.5f;  // near the end: it must still come out
  for (size_t n = 20000; n < 40000; ++n) {
    in[0][n] += 0.3f * std::sin(0.01f * static_cast<float>(n));
    in[1][n] += 0.2f * std::sin(0.003f * static_cast<float>(n));
  }
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  for (const char* edition : {"VeloraArden", "VeloraBrisk", "VeloraCove"}) {
    for (const char* precision : {"", " --double"}) {
      const std::string arguments = "process " + kPlugins + "/" + edition +
                                    ".so in.wav out.wav --program Flat" + precision;
      RunResult r = runHost(arguments, dir);
      ASSERT_EQ(r.exitCode, 0) << arguments << "\n" << r.output;
      EXPECT_TRUE(contains(r.output, "program:        0 \"Flat\"")) << r.output;
      Sound out;
      ASSERT_TRUE(readSound(dir + "/out.wav", out));
      ASSERT_EQ(out.audio.size(), 2u);
      ASSERT_EQ(out.audio[0].size(), kFrames) << arguments;
      double worst = 0.0;
      for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < kFrames; ++n)
          worst = std::max(worst, std::fabs(static_cast<double>(out.audio[c][n] - in[c][n])));
      EXPECT_LT(worst, 1e-4) << arguments;
    }
  }
}

TEST(EditionCli, FactoryProgramsAreChosenByNumberOrName) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  const std::string arden = kPlugins + "/VeloraArden.so";
  RunResult info = runHost("info " + arden, dir);
  ASSERT_EQ(info.exitCode, 0) << info.output;
  EXPECT_TRUE(contains(info.output, "programs:       21 in the bank (hosts see 1 program slot); "
                                    "choose one with process --program N or NAME, or in the "
                                    "editor's preset bar"))
      << info.output;
  EXPECT_TRUE(contains(info.output, "     20  Spectrum Analyzer\n")) << info.output;

  struct Case {
    std::string choice;
    int32_t index;
    std::string name;
  };
  const Case cases[] = {{"4", 4, "Bottom End"},
                        {"\"bottom end\"", 4, "Bottom End"},
                        {"'50Hz Odd & Even'", 16, "50Hz Odd & Even"},
                        {"20", 20, "Spectrum Analyzer"}};
  for (const Case& c : cases) {
    RunResult r =
        runHost("process " + arden + " --program " + c.choice + " --save-bank b.fxb", dir);
    ASSERT_EQ(r.exitCode, 0) << c.choice << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "program:        " + std::to_string(c.index) + " \"" +
                                       c.name + "\""))
        << r.output;
    const ChunkPrograms saved = programsInBankFile(dir + "/b.fxb");
    EXPECT_EQ(saved.current, c.index) << c.choice;
  }
  for (const char* choice : {"21", "-1", "Loudness"}) {
    RunResult r = runHost("process " + arden + " --program " + choice, dir);
    EXPECT_EQ(r.exitCode, 1) << choice << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "there is no program '" + std::string(choice) +
                                       "' (the plug-in has 21: 0 to 20"))
        << r.output;
  }
  RunResult r = runHost("process " + arden + " --program 4 --set 22=0.5 --set 3=0", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.output, "set:            22 FLT1 Freq = 632 Hz")) << r.output;
  EXPECT_TRUE(contains(r.output, "set:            3 LinPhase = OFF")) << r.output;
}

// A bank file other hosts load: the standard header around the plug-in's
// 60697-byte bank chunk; loaded again it gives the same bank back.  The
// program file holds the same chunk (our program chunk is the whole bank).
TEST(EditionCli, BankAndProgramFilesRoundTrip) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  const std::string arden = kPlugins + "/VeloraArden.so";
  RunResult r = runHost("process " + arden +
                            " --program 7 --set 24=0.3 --save-bank a.fxb --save-preset a.fxp",
                        dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string bank = readFileBytes(dir + "/a.fxb");
  ASSERT_EQ(bank.size(), 160u + 60697u);
  EXPECT_EQ(bank.substr(0, 4), "CcnK");
  EXPECT_EQ(bank.substr(8, 4), "FBCh");
  EXPECT_EQ(bank.substr(16, 4), "Vxa1");
  EXPECT_EQ(bank.substr(156, 4), std::string("\x00\x00\xed\x19", 4));  // 60697
  const ChunkPrograms programs = programsInBankFile(dir + "/a.fxb");
  EXPECT_EQ(programs.current, 7);
  EXPECT_EQ(programs.names[7], "Car Audio");
  const std::string program = readFileBytes(dir + "/a.fxp");
  EXPECT_EQ(program.substr(8, 4), "FPCh");
  EXPECT_EQ(program.substr(60), bank.substr(160));

  for (const char* load : {"--load-bank a.fxb", "--load-preset a.fxp"}) {
    r = runHost("process " + arden + " " + load + " --save-bank b.fxb", dir);
    ASSERT_EQ(r.exitCode, 0) << load << "\n" << r.output;
    EXPECT_EQ(readFileBytes(dir + "/b.fxb"), bank) << load;
  }
  // Another edition's bank is not this one's.
  r = runHost("process " + kPlugins + "/VeloraCove.so --load-bank a.fxb", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.output, "belongs to plug-in Vxa1")) << r.output;
}

// A second-set value written under LINK (index 32, band 3's right-channel
// frequency) changes no sound; saved in the bank and loaded again it still
// changes none: the loaded bank sounds as the run that saved it.  Band 3 is
// a +12 dB peak at 632 Hz in both sets (type, frequency and gain written
// while linked), its right-channel frequency then 5024 Hz.
TEST(EditionCli, BankSavedAfterASecondSetWriteUnderLinkSoundsTheSame) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  constexpr size_t kFrames = 20000;
  Audio in(2, std::vector<float>(kFrames));
  uint32_t seed = 1;
  for (size_t n = 0; n < kFrames; ++n)
    for (auto& channel : in) {
      seed = seed * 1664525u + 1013904223u;
      channel[n] = 0.25f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    }
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  for (const char* edition : {"VeloraArden", "VeloraCove"}) {
    const std::string plugin = kPlugins + "/" + edition + ".so";
    RunResult r = runHost("process " + plugin +
                              " in.wav live.wav --set 8=0.25 --set 24=0.5 --set 56=0.75"
                              " --set 32=0.8 --save-bank b.fxb",
                          dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = runHost("process " + plugin + " in.wav loaded.wav --load-bank b.fxb", dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Sound live, loaded;
    ASSERT_TRUE(readSound(dir + "/live.wav", live));
    ASSERT_TRUE(readSound(dir + "/loaded.wav", loaded));
    ASSERT_EQ(loaded.audio.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
      ASSERT_EQ(loaded.audio[c].size(), live.audio[c].size());
      double power[2] = {0.0, 0.0}, worst = 0.0;
      for (size_t n = 0; n < kFrames; ++n) {
        const double a = live.audio[c][n], b = loaded.audio[c][n];
        power[0] += a * a;
        power[1] += b * b;
        worst = std::max(worst, std::fabs(static_cast<double>(loaded.audio[c][n] - live.audio[c][n])));
      }
      EXPECT_LT(worst, 1e-6) << edition << " channel " << c << ": "
                             << 10.0 * std::log10(power[1] / power[0]) << " dB from the live run";
    }
  }
}

// A file tool knows its input: bad samples go into the plug-in as 0, so
// they cost only themselves, never the block of good audio around them the
// plug-in's own recovery would silence.
TEST(EditionCli, BadInputSamplesCostOnlyThemselves) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  constexpr size_t kFrames = 12000;
  Audio in(2, std::vector<float>(kFrames));
  for (size_t n = 0; n < kFrames; ++n) {
    in[0][n] = 0.3f * std::sin(0.01f * static_cast<float>(n));
    in[1][n] = 0.2f * std::sin(0.003f * static_cast<float>(n));
  }
  Audio bad = in;
  bad[1][1000] = NAN;
  bad[0][3000] = INFINITY;
  bad[1][3001] = -INFINITY;
  for (auto [channel, frame] : {std::pair{1, 1000}, std::pair{0, 3000}, std::pair{1, 3001}})
    in[static_cast<size_t>(channel)][static_cast<size_t>(frame)] = 0.0f;
  ASSERT_TRUE(writeSound(dir + "/bad.wav", bad, 44100));
  for (const EditionIds& edition : kEditions) {
    for (const char* block : {"", " --block 4096"}) {
      const std::string arguments = "process " + kPlugins + "/" + edition.name +
                                    ".so bad.wav out.wav --program Flat" + block;
      RunResult r = runHost(arguments, dir);
      ASSERT_EQ(r.exitCode, 0) << arguments << "\n" << r.output;
      EXPECT_TRUE(contains(r.output, "'bad.wav' holds 3 samples that are not finite numbers"))
          << r.output;
      Sound out;
      ASSERT_TRUE(readSound(dir + "/out.wav", out));
      ASSERT_EQ(out.audio[0].size(), kFrames) << arguments;
      size_t changed = 0;
      for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < kFrames; ++n)
          changed += std::fabs(static_cast<double>(out.audio[c][n] - in[c][n])) > 1e-4;
      EXPECT_EQ(changed, 0u) << arguments;
    }
  }
}

// A loud sample turned up beyond what the output's float holds (here in
// 64-bit processing) never leaves our plug-ins: they write it as 0
// themselves, so velora-host has no bad sample to count.
TEST(EditionCli, OutputSamplesBeyondTheFloatRangeNeverLeaveThePlugIn) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  Audio in(2, std::vector<float>(5000, 0.25f));
  in[0][1000] = 3e38f;
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  for (const EditionIds& edition : kEditions) {
    const std::string arguments = "process " + kPlugins + "/" + edition.name +
                                  ".so in.wav out.wav --program Flat --set 5=1 --double";
    RunResult r = runHost(arguments, dir);
    ASSERT_EQ(r.exitCode, 0) << arguments << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "put out")) << arguments << "\n" << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/out.wav", out));
    ASSERT_EQ(out.audio[0].size(), 5000u);
    EXPECT_EQ(out.audio[0][1000], 0.0f) << edition.name;
    for (const auto& channel : out.audio)
      for (float sample : channel) ASSERT_TRUE(std::isfinite(sample)) << edition.name;
  }
}

// Every run says which program is in effect and where it came from: the
// default program or bank the user stored for the edition, or its factory
// program 0, and which stored default the plug-in refused.  Names from files are printed with their control characters
// escaped, so that none reaches the terminal.
TEST(EditionCli, EveryRunSaysWhichProgramIsInEffectAndWhereItCameFrom) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  const std::string stored = dir + "/config/vantor";
  const std::string loud = "Loud\x1b[2J\a\r";
  const std::string loudShown = "Loud\\x1b[2J\\a\\r";
  for (const EditionIds& edition : kEditions) {
    const std::string plugin = kPlugins + "/" + edition.name + ".so";
    std::filesystem::remove_all(dir + "/config");
    RunResult r = runHost("process " + plugin + " --save-bank factory.fxb", dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(
        r.output, "program:        0 \"Flat\" (the plug-in's start-up program: its factory "
                  "program 0)\n"))
        << r.output;

    ProgramStore programs = programsOfBankFile(dir + "/factory.fxb", edition.id);
    setPresetRecordName(programs[0], loud);
    const std::vector<uint8_t> bank = makeBankBuffer(programs.data(), 0, edition.id, {});
    ChunkFile file;
    file.pluginId = static_cast<int32_t>(edition.id);
    file.count = 1;
    file.chunk = makeBankChunk(bank, edition.id);
    const std::vector<uint8_t> bankFile = writeChunkFile(file);
    std::ofstream(dir + "/loud.fxb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bankFile.data()),
               static_cast<std::streamsize>(bankFile.size()));
    r = runHost("process " + plugin + " --load-bank loud.fxb", dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "program:        0 \"" + loudShown +
                                       "\" (the current program of the bank file loud.fxb)\n"))
        << r.output;

    {
      Preferences preferences(edition.domain, stored);
      preferences.setValue("DefaultBank", PreferenceData(bank.begin(), bank.end()));
      ASSERT_TRUE(preferences.synchronize());
    }
    r = runHost("process " + plugin, dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "program:        0 \"" + loudShown +
                                       "\" (the plug-in's start-up program: program 0 of its "
                                       "stored default bank)\n"))
        << r.output;
    r = runHost("info " + plugin, dir);
    EXPECT_TRUE(contains(r.output, "      0  " + loudShown + "  (current)\n")) << r.output;
    EXPECT_FALSE(contains(r.output, "\x1b")) << r.output;

    PresetRecord soft = programs[3];
    setPresetRecordName(soft, "Soft\b\b");
    const std::vector<uint8_t> preset = makePresetBuffer(soft, edition.id, {});
    {
      Preferences preferences(edition.domain, stored);
      preferences.setValue("DefaultPreset", PreferenceData(preset.begin(), preset.end()));
      ASSERT_TRUE(preferences.synchronize());
    }
    r = runHost("process " + plugin, dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "program:        0 \"Soft\\b\\b\" (the plug-in's start-up "
                                   "program: its stored default program)\n"))
        << r.output;

    // A stored value the plug-in refuses (one out of range) is not what it
    // starts with, and the line says so.
    PresetRecord bad = soft;
    bad.values[0] = 2.0f;
    const std::vector<uint8_t> badPreset = makePresetBuffer(bad, edition.id, {});
    ProgramStore badPrograms = programs;
    badPrograms[7].values[1] = -1.0f;
    const std::vector<uint8_t> badBank = makeBankBuffer(badPrograms.data(), 0, edition.id, {});
    struct Stored {
      const char* key;
      const std::vector<uint8_t>& value;
      std::string line;
    };
    const Stored refusals[] = {
        {"DefaultPreset", badPreset,
         "program:        0 \"" + loudShown + "\" (the plug-in's start-up program: program 0 of "
         "its stored default bank; it did not take its stored default program)\n"},
        {"DefaultBank", badBank,
         "program:        0 \"Flat\" (the plug-in's start-up program: its factory program 0; it "
         "did not take its stored default program and bank)\n"},
        {"DefaultPreset", preset,
         "program:        0 \"Soft\\b\\b\" (the plug-in's start-up program: its stored default "
         "program; it did not take its stored default bank)\n"},
    };
    for (const Stored& refusal : refusals) {
      {
        Preferences preferences(edition.domain, stored);
        preferences.setValue(refusal.key,
                             PreferenceData(refusal.value.begin(), refusal.value.end()));
        ASSERT_TRUE(preferences.synchronize());
      }
      r = runHost("process " + plugin, dir);
      ASSERT_EQ(r.exitCode, 0) << r.output;
      EXPECT_TRUE(contains(r.output, refusal.line)) << refusal.key << "\n" << r.output;
    }
  }
}

// The plug-in starts threads of its own, on any of which a signal may land;
// they inherit a mask that holds the signals back, so that one thread of
// velora-host takes them all (and never between a temporary file's making
// and its registration).  That thread waits for them, which shows them
// unblocked in it alone.
TEST(EditionCli, SignalsAreTakenInOneThreadWhateverThreadsThePluginStarts) {
  TempFolder folder("velora-edition-cli");
  const std::string dir = folder.path();
  writeLongSilence(dir + "/long.wav", 540'000'000);
  const pid_t pid = startHost(
      {"process", kPlugins + "/VeloraArden.so", dir + "/long.wav", dir + "/out.wav"}, dir + "/config");
  ASSERT_GT(pid, 0);
  const bool started = waitForEntry(dir, "out.wav.");
  // SigBlk: the blocked signals as hex, bit N-1 for signal N.
  uint64_t wanted = 0;
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ}) wanted |= uint64_t{1} << (signal - 1);
  size_t threads = 0;
  size_t taking = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      ++threads;
      const uint64_t blocked = std::stoull(line.substr(7), nullptr, 16);
      taking += (blocked & wanted) != wanted;
    }
  }
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(started) << "no temporary file appeared";
  EXPECT_GE(threads, 3u) << "the plug-in started no thread: the case this checks is gone";
  EXPECT_EQ(taking, 1u) << "of " << threads << " threads";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"long.wav"});
}
