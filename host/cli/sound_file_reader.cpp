#include "host/cli/sound_file_reader.h"

#include <cstring>
#include <sstream>

namespace {

constexpr int kMaxChannels = 64;

// libsndfile notes in its log when a header's audio chunk ("data" in WAV,
// "SSND" in AIFF) claims more bytes than the file holds: "data : 4000
// (should be 1602)".
bool logShowsCutAudioChunk(SNDFILE* file) {
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log - 1);
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const bool audioChunk = line.rfind("data ", 0) == 0 || line.rfind("SSND ", 0) == 0;
    if (audioChunk && line.find("(should be") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string& path,
                                                       std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = "cannot read '" + path + "': " + sf_strerror(nullptr);
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader(file, info, path));
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
    error = "cannot read '" + path + "': " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz";
    return nullptr;
  }
  reader->cutShort_ = logShowsCutAudioChunk(file);
  return reader;
}

SoundFileReader::SoundFileReader(SNDFILE* file, const SF_INFO& info, std::string path)
    : file_(file), info_(info), path_(std::move(path)) {}

SoundFileReader::~SoundFileReader() { sf_close(file_); }

size_t SoundFileReader::read(double* out, size_t frames) {
  const sf_count_t got = sf_readf_double(file_, out, static_cast<sf_count_t>(frames));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

SoundTags SoundFileReader::tags() const {
  SoundTags tags;
  for (int type = SF_STR_FIRST; type <= SF_STR_LAST; ++type)
    if (const char* text = sf_get_string(file_, type); text && *text) tags.push_back({type, text});
  return tags;
}

std::string SoundFileReader::readError() const {
  if (sf_error(file_) == SF_ERR_NO_ERROR) return {};
  return "cannot read '" + path_ + "': " + sf_strerror(file_);
}
