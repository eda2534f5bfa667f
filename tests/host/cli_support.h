// velora-host run as a user runs it, and the audio files it reads and writes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct RunResult {
  int exitCode;  // -1 when the program died of a signal
  std::string output;  // stdout and stderr
};

// Runs the shell command in the folder dir, its settings kept in dir/config.
inline RunResult runCommand(const std::string& command, const std::string& dir) {
  const std::string line = "cd '" + dir + "' && export XDG_CONFIG_HOME='" + dir + "/config' && " +
                           command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline RunResult runHost(const std::string& arguments, const std::string& dir) {
  return runCommand(std::string(VELORA_HOST_CLI) + " " + arguments, dir);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The run printed no message but the warning given (none, when empty).
inline void expectOnlyWarning(const RunResult& r, const std::string& warning,
                              const std::string& what) {
  if (warning.empty())
    EXPECT_FALSE(contains(r.output, "velora-host:")) << what << "\n" << r.output;
  else
    EXPECT_TRUE(contains(r.output, "velora-host: warning: " + warning + "\n"))
        << what << "\n" << r.output;
}

// The names in the folder, sorted.
inline std::vector<std::string> folderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// channels[c][n]
using Audio = std::vector<std::vector<float>>;

// Text tags by libsndfile's SF_STR_* type.
using TagTexts = std::vector<std::pair<int, std::string>>;

inline bool writeSound(const std::string& path, const Audio& audio, int rate,
                       int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, const TagTexts& tags = {}) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = static_cast<int>(audio.size());
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  for (const auto& [type, text] : tags) sf_set_string(file, type, text.c_str());
  std::vector<float> interleaved;
  for (size_t n = 0; n < audio[0].size(); ++n)
    for (const auto& channel : audio) interleaved.push_back(channel[n]);
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio[0].size()));
  return sf_close(file) == 0;
}

// Stereo white noise from -0.5 to 0.5, the same on every run.
inline Audio noiseAudio(size_t frames) {
  Audio noise(2, std::vector<float>(frames));
  uint32_t state = 1;
  for (auto& channel : noise)
    for (float& sample : channel) {
      state = state * 1664525u + 1013904223u;
      sample = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
  return noise;
}

struct Sound {
  Audio audio;
  int rate = 0;
  int format = 0;  // libsndfile's major type | subtype
};

inline bool readSound(const std::string& path, Sound& sound) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  sound.rate = info.samplerate;
  sound.format = info.format;
  const auto channels = static_cast<size_t>(info.channels);
  sound.audio.assign(channels, std::vector<float>(static_cast<size_t>(got)));
  for (size_t n = 0; n < static_cast<size_t>(got); ++n)
    for (size_t c = 0; c < channels; ++c) sound.audio[c][n] = interleaved[n * channels + c];
  return true;
}

// A 16-bit mono WAV of silence at 44.1 kHz that takes no room on the disk:
// a header, then the file grown to the length it announces (sparse).
inline void writeLongSilence(const std::string& path, uint32_t frames) {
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

// velora-host started without a shell, its output discarded (or, given
// outputFd, written there), the signals that end a run at their default
// action whatever the test runner set, no core file left by those whose
// action makes one, and its settings kept in configHome (the test's own,
// never the user's); the child's id, or -1.
inline pid_t startHost(const std::vector<std::string>& arguments, const std::string& configHome,
                       int outputFd = -1) {
  std::vector<std::string> line = {VELORA_HOST_CLI};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string configName = "XDG_CONFIG_HOME=";
  std::string config = configName + configHome;
  std::vector<char*> env;
  for (char** entry = environ; *entry; ++entry)
    if (std::string_view(*entry).rfind(configName, 0) != 0) env.push_back(*entry);
  env.push_back(config.data());
  env.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE})
    sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {1, 2}) {
    if (outputFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, outputFd, fd);
    else
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  const struct rlimit noCore = {0, 0};
  if (pid > 0) prlimit(pid, RLIMIT_CORE, &noCore, nullptr);
  return pid;
}

// Whether a name beginning with prefix appears in the folder within the
// bound.
inline bool waitForEntry(const std::string& dir, const std::string& prefix) {
  for (int tries = 0; tries < 12000; ++tries) {
    for (const std::string& name : folderEntries(dir))
      if (name.rfind(prefix, 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

