/*
 * Reads any file libsndfile opens into one double array per channel, and writes such arrays as a
 * 32-bit float WAV. Both move 4096 frames at a time through one interleaved buffer, which is split
 * into channels or filled from them. The handle closes itself through SndFilePtr on every early
 * return. Writing releases it to close it by hand, so that a failed close counts as a failed
 * write.
 */
#include "host/cli/audio_file.h"

#include <sndfile.h>

#include <cmath>
#include <memory>

namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

constexpr int kMaxChannels = 64;
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

bool readAudioFile(const std::string& path, AudioData& audio, std::string& error) {
  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    error = "cannot read '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // Channel counts outside 1 to 64 and rates of zero or less are refused before any buffer is
  // sized from them.
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
    error = "cannot read '" + path + "': " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz";
    return false;
  }
  const auto channels = static_cast<size_t>(info.channels);
  audio.sampleRate = info.samplerate;
  audio.channels.assign(channels, {});
  std::vector<double> interleaved(static_cast<size_t>(kChunkFrames) * channels);
  // Read until the end rather than trusting the frame count in the header.
  for (;;) {
    // got counts frames, not samples. The last read may return fewer than 4096 frames, and 0 both
    // at the end and on error, which sf_error then tells apart.
    sf_count_t got = sf_readf_double(file.get(), interleaved.data(), kChunkFrames);
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f)
      for (size_t c = 0; c < channels; ++c)
        audio.channels[c].push_back(interleaved[static_cast<size_t>(f) * channels + c]);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
    error = "cannot read '" + path + "': " + sf_strerror(file.get());
    return false;
  }
  return true;
}

bool writeWavFile(const std::string& path, const AudioData& audio, std::string& error) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(audio.sampleRate));
  info.channels = static_cast<int>(audio.channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // frames() is channel 0's length, so every other channel must hold at least that many samples.
  const size_t channels = audio.channels.size();
  const size_t frames = audio.frames();
  std::vector<double> interleaved(static_cast<size_t>(kChunkFrames) * channels);
  for (size_t start = 0; start < frames; start += kChunkFrames) {
    // The last chunk takes what is left: 10000 frames go out as 4096, 4096 and 1808.
    const size_t count = std::min(frames - start, static_cast<size_t>(kChunkFrames));
    for (size_t f = 0; f < count; ++f)
      for (size_t c = 0; c < channels; ++c)
        interleaved[f * channels + c] = audio.channels[c][start + f];
    if (sf_writef_double(file.get(), interleaved.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      error = "cannot write '" + path + "': " + sf_strerror(file.get());
      return false;
    }
  }
  // Closing writes the header sizes; a failure there is a failed write too.
  if (sf_close(file.release()) != 0) {
    error = "cannot write '" + path + "': closing the file failed";
    return false;
  }
  return true;
}
