#include "host/cli/audio_chunk_notes.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The number after the colon of a log line "name : 4000 ...", if any.
std::optional<uint64_t> valueAfterColon(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::istringstream value{std::string(text.substr(colon + 1))};
  uint64_t number = 0;
  if (!(value >> number)) return std::nullopt;
  return number;
}

}  // namespace

// libsndfile notes the audio chunk in its log with its size (indented in
// AIFF, followed there by the chunk's offset field), and what it should be
// when the file holds less: "data : 4000 (should be 1602)".
AudioChunkNotes readAudioChunkNotes(SNDFILE* file) {
  char log[16384] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log - 1);
  std::istringstream lines(log);
  AudioChunkNotes notes;
  bool afterSsnd = false;
  for (std::string line; std::getline(lines, line);) {
    const std::string_view text = std::string_view(line).substr(
        std::min(line.find_first_not_of(' '), line.size()));
    if (afterSsnd && text.rfind("Offset ", 0) == 0) {
      notes.offset = valueAfterColon(text).value_or(0);
      continue;
    }
    afterSsnd = false;
    if (text.rfind("data ", 0) != 0 && text.rfind("SSND ", 0) != 0) continue;
    const std::optional<uint64_t> size = valueAfterColon(text);
    if (!size) continue;
    notes.size = size;
    notes.cut = text.find("(should be") != std::string_view::npos;
    afterSsnd = text.rfind("SSND ", 0) == 0;
  }
  return notes;
}
