// velora-host run as a user runs it, on the probe plug-in.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/probe_protocol.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

struct RunResult {
  int exitCode;  // -1 when the program died of a signal
  std::string output;
};

// Runs velora-host in the folder dir.
RunResult runHost(const std::string& arguments, const std::string& dir = "/tmp") {
  const std::string command =
      "cd '" + dir + "' && " + std::string(VELORA_HOST_CLI) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}


// channels[c][n]
using Audio = std::vector<std::vector<float>>;

bool writeWav(const std::string& path, const Audio& audio, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = static_cast<int>(audio.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> interleaved;
  for (size_t n = 0; n < audio[0].size(); ++n)
    for (const auto& channel : audio) interleaved.push_back(channel[n]);
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio[0].size()));
  return sf_close(file) == 0;
}

bool readWav(const std::string& path, Audio& audio, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  rate = info.samplerate;
  audio.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(info.frames)));
  for (size_t n = 0; n < static_cast<size_t>(info.frames); ++n)
    for (size_t c = 0; c < audio.size(); ++c) audio[c][n] = interleaved[n * audio.size() + c];
  return true;
}

const std::string kProbe = VELORA_PROBE_PLUGIN;

}  // namespace

TEST(VeloraHostCli, InfoShowsIdentityParametersAndPrograms) {
  RunResult r = runHost("info " + kProbe);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* expected : {"effect name:    Probe", "vendor:         Velora Tests",
                               "unique ID:      Prb1", "version:        1234",
                               "vendor version: 66051 (0x00010203)", "category:       1 (effect)",
                               "can double-replace", "inputs:         2", "latency:        0 samples",
                               "Gain", "1.00", "smp", "Bright", "Dark"})
    EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
}

TEST(VeloraHostCli, ProcessesFilesAndTheTestSignal) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  const size_t delay = static_cast<size_t>(probeDelayFor(0.1f));
  constexpr size_t kFrames = 2000;
  Audio in(2, std::vector<float>(kFrames));
  for (size_t n = 0; n < kFrames; ++n) {
    in[0][n] = n == 100 ? 1.0f : 0.0f;
    in[1][n] = static_cast<float>(n) / kFrames - 0.5f;
  }
  ASSERT_TRUE(writeWav(dir + "/in.wav", in, 48000));
  ASSERT_TRUE(writeWav(dir + "/mono.wav", {in[1]}, 48000));
  std::ofstream(dir + "/my.bank", std::ios::binary) << "my bank bytes";

  struct Case {
    std::string arguments;
    Audio expected;       // per output channel, before gain and delay
    std::string bank;     // what saved.bank holds afterwards
  };
  const std::vector<Case> cases = {
      {"in.wav out.wav --set 0=0.5 --set 1=0.1 --block 300 --save-bank saved.bank", in, "bank"},
      {"in.wav out.wav --double --set=0=0.5 --set 1=0.1 --block=7 --load-bank my.bank "
       "--save-bank saved.bank --program 2",
       in, "my bank bytes"},
      {"mono.wav out.wav --set 0=0.5 --set 1=0.1", {in[1], in[1]}, ""},
  };
  for (const Case& c : cases) {
    std::remove((dir + "/saved.bank").c_str());
    RunResult r = runHost("process " + kProbe + " " + c.arguments, dir);
    ASSERT_EQ(r.exitCode, 0) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find("latency:        " + std::to_string(delay) + " samples"),
              std::string::npos)
        << r.output;
    Audio out;
    int rate = 0;
    ASSERT_TRUE(readWav(dir + "/out.wav", out, rate)) << c.arguments;
    EXPECT_EQ(rate, 48000);
    ASSERT_EQ(out.size(), 2u);
    // Nothing of the input is left inside the plug-in.
    ASSERT_EQ(out[0].size(), kFrames + delay) << c.arguments;
    for (size_t ch = 0; ch < 2; ++ch)
      for (size_t n = 0; n < out[ch].size(); ++n) {
        const float x = n >= delay ? c.expected[ch][n - delay] : 0.0f;
        ASSERT_FLOAT_EQ(out[ch][n], 0.5f * x) << c.arguments << " channel " << ch << " frame " << n;
      }
    if (!c.bank.empty()) {
      EXPECT_EQ(readFileBytes(dir + "/saved.bank"), c.bank) << c.arguments;
    }
  }

  // The generated signal, no files: the summary shows where the impulse
  // comes out.
  RunResult r = runHost("process " + kProbe + " --set 1=0.1 --rate 48000", dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t impulse = 4800;  // 0.1 s
  for (const std::string& expected : std::vector<std::string>{
           "test signal: impulse at frame 4800", "sample rate:    48000 Hz",
        "impulse peak:   out 1 at frame " + std::to_string(impulse + delay) + " (" +
            std::to_string(delay) + " after the input impulse)",
        "impulse peak:   out 2 at frame " + std::to_string(impulse + delay),
        "out  1  peak 0.500000 (-6.02 dBFS)"})
    EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
}

TEST(VeloraHostCli, BadRequestsFailWithAMessageAndNoCrash) {
  TempFolder folder("velora-cli");
  const std::string dir = folder.path();
  ASSERT_TRUE(writeWav(dir + "/in.wav", {std::vector<float>(10, 0.1f)}, 44100));
  Audio many(3, std::vector<float>(10));
  ASSERT_TRUE(writeWav(dir + "/three.wav", many, 44100));
  std::ofstream(dir + "/junk.wav") << "this is not audio";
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
      {"process " + kProbe + " --rate 48000 in.wav", 2, "--rate"},
      {"process " + kProbe + " a.wav b.wav c.wav", 2, "too many"},
      {"process /nonexistent/plugin.so", 1, "cannot load plug-in"},
      {"info missing.so", 1, "cannot load plug-in"},
      {"process " + kProbe + " missing.wav", 1, "cannot read 'missing.wav'"},
      {"process " + kProbe + " junk.wav", 1, "cannot read 'junk.wav'"},
      {"process " + kProbe + " three.wav", 1, "3 channels"},
      {"process " + kProbe + " in.wav /nonexistent/out.wav", 1, "cannot write"},
      {"process " + kProbe + " --set 3=0.5", 1, "no parameter 3"},
      {"process " + kProbe + " --program 3", 1, "no program 3"},
      {"process " + kProbe + " --load-bank missing.bank", 1, "cannot read 'missing.bank'"},
      {"process " + kProbe + " --save-bank /nonexistent/x.bank", 1, "cannot write"},
  };
  for (const Case& c : cases) {
    RunResult r = runHost(c.arguments, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find("velora-host: "), std::string::npos) << c.arguments;
  }
  RunResult help = runHost("--help", dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: velora-host info PLUGIN"), std::string::npos);
}
