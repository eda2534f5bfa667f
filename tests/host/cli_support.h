// velora-host run as a user runs it, and the audio files it reads and writes.
#pragma once

#include <sndfile.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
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
