// velora-host run as a user runs it, on the probe plug-in (a gain and a
// delay that it reports as its latency).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/host/probe_protocol.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kProbe = VELORA_PROBE_PLUGIN;

// The bytes of a VST bank or program file around a chunk, written out
// field by field in big-endian order.
std::string chunkFileBytes(const char* form, const std::string& nameOrReserved,
                           int32_t count, const std::string& chunk) {
  std::string out;
  auto big = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  const size_t total = 28 + nameOrReserved.size() + 4 + chunk.size();
  out += "CcnK";
  big(static_cast<uint32_t>(total - 8));
  out += form;
  big(1);
  out += "Prb1";
  big(kProbeVersion);
  big(static_cast<uint32_t>(count));
  out += nameOrReserved;
  big(static_cast<uint32_t>(chunk.size()));
  out += chunk;
  return out;
}

std::string bankFile(const std::string& chunk) {
  return chunkFileBytes("FBCh", std::string(128, '\0'), 3, chunk);
}

// The file holds the first frames of in, within 16-bit rounding.
void expectFramesOf(const std::string& path, const Audio& in, size_t frames,
                    const std::string& what) {
  Sound out;
  ASSERT_TRUE(readSound(path, out)) << what;
  ASSERT_EQ(out.audio.size(), in.size()) << what;
  ASSERT_EQ(out.audio[0].size(), frames) << what;
  for (size_t c = 0; c < in.size(); ++c) {
    for (size_t n = 0; n < frames; n += 499)
      EXPECT_NEAR(out.audio[c][n], in[c][n], 1.0 / 16384) << what << " frame " << n;
    EXPECT_NEAR(out.audio[c][frames - 1], in[c][frames - 1], 1.0 / 16384) << what << " end";
  }
}

}  // namespace

TEST(VeloraHostCli, InfoShowsIdentityParametersAndPrograms) {
  TempFolder folder("velora-cli");
  RunResult r = runHost("info " + kProbe, folder.path());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* expected : {"effect name:    Probe", "vendor:         Velora Tests",
                               "unique ID:      Prb1", "version:        1234",
                               "vendor version: 66051 (0x00010203)", "category:       1 (effect)",
                               "can double-replace", "inputs:         2",
                               "latency:        0 samples",
                               "Gain", "1.00", "smp", "programs:       3\n",
                               "0  Init  (current)", "1  Bright", "2  Dark"})
    EXPECT_TRUE(contains(r.output, expected)) << expected << "\n" << r.output;
}

// File output comes out as long as the input and aligned with it: the
// reported latency is dropped from the front and flushed from the tail,
// unless the raw stream is asked for.
TEST(VeloraHostCli, FileOutputIsCompensatedForTheReportedLatency) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const size_t delay = static_cast<size_t>(probeDelayFor(0.1f));
  ASSERT_GT(delay, 0u);
  constexpr size_t kFrames = 2000;
  Audio in(2, std::vector<float>(kFrames));
  for (size_t n = 0; n < kFrames; ++n) {
    in[0][n] = n == 100 ? 1.0f : 0.0f;
    in[1][n] = static_cast<float>(n) / kFrames - 0.5f;
  }
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 48000));
  ASSERT_TRUE(writeSound(dir + "/mono.wav", {in[1]}, 48000));
  // Shorter than the largest delay (64): all of it is still inside the
  // plug-in when the input ends.
  const Audio shortIn = {std::vector<float>(in[1].begin(), in[1].begin() + 10),
                         std::vector<float>(in[0].begin() + 95, in[0].begin() + 105)};
  ASSERT_TRUE(writeSound(dir + "/short.wav", shortIn, 48000));

  struct Case {
    std::string arguments;
    Audio expected;  // per output channel, before the gain of 0.5
    size_t shift;    // frames of delay left in the output
  };
  const std::vector<Case> cases = {
      {"in.wav out.wav --set 0=0.5 --set 1=0.1 --block 300", in, 0},
      {"in.wav out.wav --double --set=0=0.5 --set 1=0.1 --block=7", in, 0},
      {"mono.wav out.wav --set 0=0.5 --set 1=0.1", {in[1], in[1]}, 0},
      {"short.wav out.wav --set 0=0.5 --set 1=1 --block 4", shortIn, 0},
      {"in.wav out.wav --set 0=0.5 --set 1=0.1 --keep-latency --block 33", in, delay},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " " + c.arguments, dir);
    ASSERT_EQ(r.exitCode, 0) << c.arguments << "\n" << r.output;
    const size_t frames = c.expected[0].size();
    EXPECT_TRUE(contains(r.output, "frames:         " + std::to_string(frames) + " in, " +
                                       std::to_string(frames + c.shift) + " out"))
        << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/out.wav", out)) << c.arguments;
    EXPECT_EQ(out.rate, 48000);
    ASSERT_EQ(out.audio.size(), 2u);
    ASSERT_EQ(out.audio[0].size(), frames + c.shift) << c.arguments;
    for (size_t ch = 0; ch < 2; ++ch)
      for (size_t n = 0; n < out.audio[ch].size(); ++n) {
        const float x = n >= c.shift ? c.expected[ch][n - c.shift] : 0.0f;
        ASSERT_FLOAT_EQ(out.audio[ch][n], 0.5f * x)
            << c.arguments << " channel " << ch << " frame " << n;
      }
  }
}

TEST(VeloraHostCli, TheTestSignalShowsWhereTheImpulseComesOut) {
  TempFolder folder("velora-cli");
  const size_t delay = static_cast<size_t>(probeDelayFor(0.1f));
  RunResult r = runHost("process " + kProbe + " --set 1=0.1 --rate 48000", folder.path());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t impulse = 4800;  // 0.1 s
  for (const std::string& expected : std::vector<std::string>{
           "test signal: impulse at frame 4800", "sample rate:    48000 Hz",
           "latency:        " + std::to_string(delay) + " samples",
           "impulse peak:   out 1 at frame " + std::to_string(impulse + delay) + " (" +
               std::to_string(delay) + " after the input impulse)",
           "impulse peak:   out 2 at frame " + std::to_string(impulse + delay),
           "out  1  peak 0.500000 (-6.02 dBFS)"})
    EXPECT_TRUE(contains(r.output, expected)) << expected << "\n" << r.output;
}

// Each run says which program is in effect and where it came from, and
// each --set as it was set, even when a later one sets it again.
TEST(VeloraHostCli, ProgramsAndParametersSayWhatWasApplied) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  std::ofstream(dir + "/mine.fxb", std::ios::binary) << bankFile("my own bank chunk");
  std::string name = "Mine";
  name.resize(28, '\0');
  std::ofstream(dir + "/mine.fxp", std::ios::binary) << chunkFileBytes("FPCh", name, 3, "prog");
  struct Case {
    std::string arguments;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"--program 2", {"program:        2 \"Dark\"\n"}},
      {"--program bright", {"program:        1 \"Bright\"\n"}},
      {"", {"program:        0 \"Init\" (the plug-in's start-up program)\n"}},
      {"--load-bank mine.fxb",
       {"program:        0 \"Init\" (the current program of the bank file mine.fxb)\n"}},
      {"--load-bank mine.fxb --load-preset mine.fxp",
       {"program:        0 \"Init\" (from the program file mine.fxp)\n"}},
      {"--load-bank mine.fxb --program 1", {"program:        1 \"Bright\"\n"}},
      {"--set 0=0.25 --set 1=0.5",
       {"set:            0 Gain = 0.25 x\n", "set:            1 Delay = 32 smp\n"}},
      {"--set 0=0.25 --set 1=0.5 --set 0=0.75",
       {"set:            0 Gain = 0.25 x\nset:            1 Delay = 32 smp\n"
        "set:            0 Gain = 0.75 x\n"}},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " " + c.arguments, dir);
    ASSERT_EQ(r.exitCode, 0) << c.arguments << "\n" << r.output;
    for (const std::string& expected : c.expected)
      EXPECT_TRUE(contains(r.output, expected)) << expected << "\n" << r.output;
    EXPECT_EQ(r.output.find("program:"), r.output.rfind("program:")) << r.output;
  }
}

// The plug-in's chunk goes out in a VST bank or program file and comes back
// from one unchanged.
TEST(VeloraHostCli, BankAndProgramFilesCarryThePluginsChunk) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  RunResult r = runHost("process " + kProbe + " --save-bank a.fxb --save-preset a.fxp", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(readFileBytes(dir + "/a.fxb"), bankFile("bank"));
  std::string name = "Init";
  name.resize(28, '\0');
  EXPECT_EQ(readFileBytes(dir + "/a.fxp"), chunkFileBytes("FPCh", name, 3, "prog"));
  EXPECT_TRUE(contains(r.output, "saved:          bank file a.fxb")) << r.output;

  std::ofstream(dir + "/mine.fxb", std::ios::binary) << bankFile("my own bank chunk");
  r = runHost("process " + kProbe + " --load-bank mine.fxb --save-bank b.fxb", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(readFileBytes(dir + "/b.fxb"), bankFile("my own bank chunk"));
  EXPECT_TRUE(contains(r.output, "loaded:         bank file mine.fxb")) << r.output;

  r = runHost("process " + kProbe + " --load-preset a.fxp --save-preset b.fxp", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(readFileBytes(dir + "/b.fxp"), readFileBytes(dir + "/a.fxp"));
}

TEST(VeloraHostCli, OutputTypeFollowsTheNamesExtension) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  Audio in(2, std::vector<float>(3000));
  for (size_t n = 0; n < in[0].size(); ++n) {
    in[0][n] = 0.4f * std::sin(0.05f * static_cast<float>(n));
    in[1][n] = -0.25f * std::sin(0.02f * static_cast<float>(n));
  }
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  struct Case {
    const char* name;
    int format;
    float tolerance;  // against the input; negative: not compared (lossy)
  };
  const Case cases[] = {
      {"out.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
      {"OUT.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
      {"out.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
      {"out.aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
      {"out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1.0f / (1 << 23)},
      {"out.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, -1.0f},
  };
  for (const Case& c : cases) {
    RunResult r = runHost("process " + kProbe + " in.wav " + c.name, dir);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/" + c.name, out)) << c.name;
    EXPECT_EQ(out.format, c.format) << c.name;
    ASSERT_EQ(out.audio.size(), 2u);
    if (c.tolerance < 0) {
      EXPECT_GT(out.audio[0].size(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(out.audio[0].size(), in[0].size()) << c.name;
    for (size_t ch = 0; ch < 2; ++ch)
      for (size_t n = 0; n < in[ch].size(); ++n)
        ASSERT_NEAR(out.audio[ch][n], in[ch][n], c.tolerance) << c.name << " frame " << n;
  }
}

// The output is written beside its target and put in place only when
// whole: over the input it replaces the input with the processed audio; a
// run that fails leaves an existing file as it was; no temporary file stays.
TEST(VeloraHostCli, OutputReplacesItsTargetOnlyWhenWhole) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const Audio in(2, std::vector<float>(1000, 0.5f));
  ASSERT_TRUE(writeSound(dir + "/in.wav", in, 44100));
  ASSERT_TRUE(writeSound(dir + "/keep.wav", in, 44100));
  const std::string kept = readFileBytes(dir + "/keep.wav");

  RunResult r = runHost("process " + kProbe + " in.wav keep.wav --program 7", dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(readFileBytes(dir + "/keep.wav"), kept);
  // This one fails while the output is open and being written: the file
  // size limit stops it at 2 KiB of the 8 kB (ignored, SIGXFSZ would end
  // the process instead of failing the write).
  r = runCommand("ulimit -f 4; trap '' XFSZ; " + std::string(VELORA_HOST_CLI) + " process " +
                     kProbe + " in.wav keep.wav --set 0=0.5",
                 dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(contains(r.output, "velora-host: cannot write 'keep.wav': ")) << r.output;
  EXPECT_TRUE(readFileBytes(dir + "/keep.wav") == kept) << "keep.wav was replaced";

  r = runHost("process " + kProbe + " in.wav in.wav --set 0=0.5", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Sound out;
  ASSERT_TRUE(readSound(dir + "/in.wav", out));
  ASSERT_EQ(out.audio[0].size(), 1000u);
  for (const auto& channel : out.audio)
    for (float s : channel) ASSERT_FLOAT_EQ(s, 0.25f);
  EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"in.wav", "keep.wav"}));
}

// A file cut short is processed as far as it goes, with a warning, in
// every type: FLAC as far as its decoder gets.
TEST(VeloraHostCli, AFileCutShortIsProcessedWithAWarning) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  // Noise, which FLAC cannot pack into a few bytes.
  const Audio noise = noiseAudio(20000);
  struct Case {
    std::string name;
    int format;
    std::string audioChunk;  // and the bytes from its name to the audio
    size_t audioStart;
    std::string warning;
    size_t frames;  // what is left to process
  };
  const std::vector<Case> cases = {
      {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "data", 8,
       "'cut.wav' is shorter than its header says; processed the 8000 frames it holds", 8000},
      {"cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "SSND", 16,
       "'cut.aiff' is shorter than its header says; processed the 8000 frames it holds", 8000},
      // The decoder keeps the whole blocks of 4096 frames before the cut.
      {"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "", 0,
       "'cut.flac' is shorter than its header says, or damaged (flac decoder lost sync); "
       "processed the 8192 frames read before that",
       8192},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeSound(dir + "/" + c.name, noise, 44100, c.format));
    // 8000 frames and half a frame, or half of the FLAC file.
    const std::string bytes = readFileBytes(dir + "/" + c.name);
    const size_t audio = c.audioChunk.empty() ? 0 : bytes.find(c.audioChunk) + c.audioStart;
    ASSERT_NE(audio, std::string::npos + c.audioStart);
    std::filesystem::resize_file(dir + "/" + c.name,
                                 c.audioChunk.empty() ? bytes.size() / 2 : audio + 8000 * 4 + 2);
    RunResult r = runHost("process " + kProbe + " " + c.name + " out.wav", dir);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    expectOnlyWarning(r, c.warning, c.name);
    expectFramesOf(dir + "/out.wav", noise, c.frames, c.name);
  }

  RunResult r = runHost("process " + kProbe + " out.wav again.wav", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(contains(r.output, "warning")) << r.output;
}

// A WAV stream whose header leaves its length open (the size 0xFFFFFFFF a
// recorder writes to a pipe) is no shorter than it says, and no longer than
// an AIFF can hold until it really is.
TEST(VeloraHostCli, AStreamOfUnknownLengthIsTakenAsItComes) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", Audio(2, std::vector<float>(3000, 0.25f)), 44100,
                         SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  std::string bytes = readFileBytes(dir + "/in.wav");
  ASSERT_EQ(bytes.substr(36, 4), "data");
  bytes.replace(4, 4, "\xff\xff\xff\xff");
  bytes.replace(40, 4, "\xff\xff\xff\xff");
  std::ofstream(dir + "/open.wav", std::ios::binary) << bytes;
  // Whole, or its header in two pieces, as a slow writer sends it: the
  // header is read as it comes.
  const std::vector<std::pair<const char*, std::string>> runs = {
      {"out.aiff", "cat open.wav"},
      {"out.wav", "{ head -c 30 open.wav; sleep 0.2; tail -c +31 open.wav; }"},
      {"out.flac", "cat open.wav"}};
  for (const auto& [name, feed] : runs) {
    RunResult r = runCommand(feed + " | " + std::string(VELORA_HOST_CLI) + " process " +
                                 kProbe + " - " + name,
                             dir);
    ASSERT_EQ(r.exitCode, 0) << name << "\n" << r.output;
    EXPECT_FALSE(contains(r.output, "velora-host:")) << name << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "frames:         3000 in, 3000 out")) << r.output;
    Sound out;
    ASSERT_TRUE(readSound(dir + "/" + name, out)) << name;
    ASSERT_EQ(out.audio[0].size(), 3000u) << name;
    EXPECT_EQ(out.audio[1][2999], 0.25f) << name;
  }
  // In a file the length is known all the same.
  RunResult r = runHost("process " + kProbe + " open.wav out.aiff", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(contains(r.output, "velora-host:")) << r.output;
}

namespace {

// A 32-bit field of a header, in little- or big-endian order.
void putField(std::string& bytes, size_t at, uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (bigEndian ? 3 - i : i)));
}

}  // namespace

// sox writing WAV or AIFF into a pipe cannot go back to put the count in
// its header: it puts a placeholder there (some 2 GiB of audio, in whole
// frames).  Such a stream, like one whose header leaves its length open, is
// taken to its end without a word about its length; so is a file that
// kept the placeholder.  A stream that goes on past a true count is
// processed as far as that, and the rest is reported, but tags after the
// audio are no rest.
TEST(VeloraHostCli, AStreamIsTakenToItsEndOrToTheTrueCountOfItsHeader) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const Audio noise = noiseAudio(3000);
  struct Case {
    const char* name;
    int format;
    // What is done to the header (at the audio chunk's size field, and at
    // AIFF's frame count) and after the audio.
    uint32_t chunkSize, aiffFrames;
    std::string after;
    bool piped;
    size_t frames;  // processed
    std::string warning;
  };
  const uint32_t kSoxWav = 0x7ffff000, kSoxAiff = 0x7f000000;
  const std::string list("LIST\x05\0\0\0abcde\0id3 \x02\0\0\0xy", 24);
  const std::vector<Case> cases = {
      {"sox.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kSoxWav, 0, "", true, 3000, ""},
      {"sox24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, kSoxWav / 6 * 6, 0, "", true, 3000, ""},
      {"sox.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, kSoxAiff + 8, kSoxAiff / 4, "", true, 3000,
       ""},
      {"kept.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kSoxWav, 0, "", false, 3000, ""},
      {"tags.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3000 * 4, 0, list, true, 3000, ""},
      {"more.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2000 * 4, 0, "", true, 2000,
       "'-' goes on past the end its header gives; processed the 2000 frames before it, not "
       "what follows"},
      {"more.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2000 * 4 + 8, 2000, "", true, 2000,
       "'-' goes on past the end its header gives; processed the 2000 frames before it, not "
       "what follows"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeSound(dir + "/in", noise, 44100, c.format)) << c.name;
    std::string bytes = readFileBytes(dir + "/in");
    const bool aiff = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF;
    const size_t audio = bytes.find(aiff ? "SSND" : "data");
    ASSERT_NE(audio, std::string::npos) << c.name;
    putField(bytes, audio + 4, c.chunkSize, aiff);
    if (aiff) putField(bytes, bytes.find("COMM") + 10, c.aiffFrames, true);
    std::ofstream(dir + "/" + c.name, std::ios::binary) << bytes + c.after;
    RunResult r = runCommand((c.piped ? "cat " + std::string(c.name) + " | " : "") +
                                 VELORA_HOST_CLI + " process " + kProbe + " " +
                                 (c.piped ? "-" : c.name) + " out.wav",
                             dir);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    expectOnlyWarning(r, c.warning, c.name);
    expectFramesOf(dir + "/out.wav", noise, c.frames, c.name);
  }
  // What follows is not read to its end: it may go on for ever.
  RunResult r = runCommand("{ cat more.wav; cat /dev/zero; } | " + std::string(VELORA_HOST_CLI) +
                               " process " + kProbe + " - out.wav",
                           dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.output, "velora-host: warning: '-' goes on past")) << r.output;
}

// Past the placeholder: a stream of some 2 GiB of 64-bit stereo (the fewest
// frames for the bytes), whose header gives sox's count, goes on 1000
// frames further, and all of them are processed.
TEST(VeloraHostCli, AStreamFromSoxIsTakenPastItsPlaceholderCount) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", Audio(2, std::vector<float>(1)), 48000,
                         SF_FORMAT_WAV | SF_FORMAT_DOUBLE));
  std::string header = readFileBytes(dir + "/in.wav");
  const size_t audio = header.find("data");
  ASSERT_NE(audio, std::string::npos);
  constexpr uint32_t kPlaceholder = 0x7ffff000;  // a multiple of the 16 bytes of a frame
  header.resize(audio + 8);
  putField(header, audio + 4, kPlaceholder, false);
  std::ofstream(dir + "/head.wav", std::ios::binary) << header;
  const uint64_t frames = kPlaceholder / 16 + 1000;
  RunResult r = runCommand("{ cat head.wav; head -c " + std::to_string(frames * 16) +
                               " /dev/zero; } | " + VELORA_HOST_CLI + " process " + kProbe +
                               " - --block 8192",
                           dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.output, "frames:         " + std::to_string(frames) + " in, ")) << r.output;
  EXPECT_FALSE(contains(r.output, "velora-host:")) << r.output;
}

TEST(VeloraHostCli, BadRequestsFailWithAMessageAndNoCrash) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeSound(dir + "/in.wav", {std::vector<float>(10, 0.1f)}, 44100));
  Audio many(3, std::vector<float>(10));
  ASSERT_TRUE(writeSound(dir + "/three.wav", many, 44100));
  ASSERT_TRUE(writeSound(dir + "/empty.wav", Audio(2), 44100));
  std::ofstream(dir + "/junk.wav") << "this is not audio";
  std::filesystem::create_directory(dir + "/folder");
  std::ofstream(dir + "/raw.fxb") << "a chunk without a file header";
  std::string other = bankFile("bank");
  other.replace(16, 4, "Xyz1");
  std::ofstream(dir + "/other.fxb", std::ios::binary) << other;
  std::ofstream(dir + "/bank.fxb", std::ios::binary) << bankFile("bank");
  struct Case {
    std::string arguments;
    int exitCode;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"", 2, "no command"},
      {"play " + kProbe, 2, "unknown command"},
      {"process " + kProbe + " --frobnicate", 2, "unknown option '--frobnicate'"},
      {"info " + kProbe + " --double", 2, "unknown option"},
      {"process", 2, "no plug-in"},
      {"process " + kProbe + " --block 0", 2, "--block"},
      {"process " + kProbe + " --block", 2, "needs a value"},
      {"process " + kProbe + " --set 0=2", 2, "--set"},
      {"process " + kProbe + " --set zero=1", 2, "--set"},
      {"process " + kProbe + " --keep-latency=1", 2, "takes no value"},
      {"process " + kProbe + " --rate 48000 in.wav", 2, "--rate"},
      {"process " + kProbe + " a.wav b.wav c.wav", 2, "too many"},
      {"process /nonexistent/plugin.so", 1, "cannot load plug-in"},
      {"info missing.so", 1, "cannot load plug-in"},
      {"process " + kProbe + " missing.wav", 1,
       "cannot read 'missing.wav': No such file or directory\n"},
      {"process " + kProbe + " folder", 1, "cannot read 'folder': Is a directory\n"},
      {"process " + kProbe + " junk.wav", 1, "cannot read 'junk.wav'"},
      {"process " + kProbe + " empty.wav out.wav", 1, "'empty.wav' holds no audio frames"},
      {"process " + kProbe + " three.wav", 1, "3 channels"},
      {"process " + kProbe + " in.wav /nonexistent/out.wav", 1, "cannot write"},
      {"process " + kProbe + " in.wav out.mp3", 1, "'.mp3' is not a type velora-host writes"},
      {"process " + kProbe + " in.wav out", 1, "its name has no extension"},
      {"process " + kProbe + " --set 3=0.5", 1, "no parameter 3"},
      {"process " + kProbe + " --program 3", 1, "there is no program '3'"},
      {"process " + kProbe + " --program Loud", 1, "there is no program 'Loud'"},
      {"process " + kProbe + " --load-bank missing.fxb", 1,
       "cannot read 'missing.fxb': No such file or directory\n"},
      {"process " + kProbe + " --load-preset folder", 1,
       "cannot read 'folder': Is a directory\n"},
      {"process " + kProbe + " --load-bank raw.fxb", 1, "no 'CcnK' header"},
      {"process " + kProbe + " --load-bank other.fxb", 1, "belongs to plug-in Xyz1"},
      {"process " + kProbe + " --load-preset bank.fxb", 1, "load it with --load-bank"},
      {"process " + kProbe + " --save-bank /nonexistent/x.fxb", 1, "cannot write"},
  };
  for (const Case& c : cases) {
    RunResult r = runHost(c.arguments, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.arguments << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, "velora-host: ")) << c.arguments;
  }
  // Nothing was written by a refused run.
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.wav"));
  RunResult help = runHost("--help", dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(contains(help.output, "usage: velora-host info PLUGIN"));
}
