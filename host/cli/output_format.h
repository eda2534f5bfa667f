// The file type an output's name asks for, and the sample format it is
// written in.
#pragma once

#include <optional>
#include <string>

struct OutputFormat {
  int sndfileFormat;        // libsndfile's major type | subtype
  const char* description;  // "FLAC, 24-bit"
  bool holdsOvers;          // samples beyond full scale survive (float formats)
};

// By the name's extension, in any letter case: .wav and .aiff/.aif as
// 32-bit float, .flac as 24-bit, .ogg as Vorbis.  Nothing, with the reason
// in error, for any other name.
std::optional<OutputFormat> outputFormatFor(const std::string& path, std::string& error);
