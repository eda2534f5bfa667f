// Audio in memory, one array per channel, and its files (through libsndfile).
#pragma once

#include <string>
#include <vector>

struct AudioData {
  double sampleRate = 44100.0;
  std::vector<std::vector<double>> channels;
  size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Any format libsndfile reads.  False, with the reason in error, when the
// file cannot be opened or read, or holds no channels.
bool readAudioFile(const std::string& path, AudioData& audio, std::string& error);

// A WAV file of 32-bit float samples.
bool writeWavFile(const std::string& path, const AudioData& audio, std::string& error);
