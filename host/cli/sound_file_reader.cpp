#include "host/cli/sound_file_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

namespace {

constexpr int kMaxChannels = 64;
// The size a header gives its audio chunk while the length is not known.
constexpr uint64_t kOpenSize = 0xFFFFFFFF;

struct AudioChunkNotes {
  bool cut = false;   // the chunk claims more bytes than the file holds
  bool open = false;  // the chunk's size is left open
};

// libsndfile notes the audio chunk ("data" in WAV, "SSND" in AIFF, indented
// there) in its log with its size, and what it should be when the file
// holds less: "data : 4000 (should be 1602)".
AudioChunkNotes readAudioChunkNotes(SNDFILE* file) {
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log - 1);
  std::istringstream lines(log);
  AudioChunkNotes notes;
  for (std::string line; std::getline(lines, line);) {
    const std::string_view text = std::string_view(line).substr(
        std::min(line.find_first_not_of(' '), line.size()));
    if (text.rfind("data ", 0) != 0 && text.rfind("SSND ", 0) != 0) continue;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    std::istringstream size{std::string(text.substr(colon + 1))};
    uint64_t bytes = 0;
    if (size >> bytes && bytes == kOpenSize)
      notes.open = true;
    else if (text.find("(should be") != std::string_view::npos)
      notes.cut = true;
  }
  return notes;
}

}  // namespace

std::string sndfileReason(const char* message) {
  std::string_view text = message ? message : "";
  for (std::string_view prefix : {"System error : ", "Error : "})
    if (text.rfind(prefix, 0) == 0) text.remove_prefix(prefix.size());
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string& path,
                                                       std::string& error) {
  // libsndfile opens a folder and then finds no format in it.
  struct stat status {};
  if (path != "-" && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    error = "cannot read '" + path + "': " + std::strerror(EISDIR);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = "cannot read '" + path + "': " + sndfileReason(sf_strerror(nullptr));
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader(file, info));
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
    error = "cannot read '" + path + "': " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz";
    return nullptr;
  }
  const AudioChunkNotes notes = readAudioChunkNotes(file);
  reader->cutShort_ = notes.cut;
  // In a file libsndfile takes the length from the file's size.
  reader->lengthOpen_ = notes.open && !info.seekable;
  return reader;
}

SoundFileReader::SoundFileReader(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}

SoundFileReader::~SoundFileReader() { sf_close(file_); }

size_t SoundFileReader::read(double* out, size_t frames) {
  const sf_count_t got = sf_readf_double(file_, out, static_cast<sf_count_t>(frames));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

std::optional<uint64_t> SoundFileReader::frames() const {
  // libsndfile says SF_COUNT_MAX when it cannot know the length.
  if (lengthOpen_ || info_.frames < 0 || info_.frames == SF_COUNT_MAX) return std::nullopt;
  return static_cast<uint64_t>(info_.frames);
}

SoundTags SoundFileReader::tags() const {
  SoundTags tags;
  for (int type = SF_STR_FIRST; type <= SF_STR_LAST; ++type)
    if (const char* text = sf_get_string(file_, type); text && *text)
      tags.texts.push_back({type, text});
  tags.broadcast.resize(1);
  if (sf_command(file_, SFC_GET_BROADCAST_INFO, &tags.broadcast[0].fields,
                 sizeof tags.broadcast[0].fields) != SF_TRUE)
    tags.broadcast.clear();
  return tags;
}

std::string SoundFileReader::readError() const {
  if (sf_error(file_) == SF_ERR_NO_ERROR) return {};
  return sndfileReason(sf_strerror(file_));
}

bool SoundFileReader::readErrorInData() const {
  const int error = sf_error(file_);
  return error != SF_ERR_NO_ERROR && error != SF_ERR_SYSTEM;
}
