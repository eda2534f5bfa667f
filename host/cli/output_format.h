// The file type an output's name asks for, and the sample format it is
// written in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct OutputFormat {
  int sndfileFormat;        // libsndfile's major type | subtype
  const char* description;  // "FLAC, 24-bit"
  // What the format makes of samples beyond full scale, to finish "the
  // output goes beyond full scale; <description> ..."; null for the float
  // formats, which keep them as they are.
  const char* overs;
};

// By the name's extension, in any letter case: .wav and .aiff/.aif as
// 32-bit float, .flac as 24-bit, .ogg as Vorbis.  Nothing, with the reason
// in error, for any other name.
std::optional<OutputFormat> outputFormatFor(const std::string& path, std::string& error);

// The audio bytes a WAV or AIFF header can count (its sizes are 32-bit),
// less room for the header's own chunks (format, tags).
constexpr uint64_t kMaxCountedAudioBytes = 0xFFFFFFFFull - (1u << 16);

// The format for an output of frames frames (nothing: not known) of
// channels channels.  WAV that passes what its header can count, or may,
// is written as RF64 (which libsndfile turns back into WAV when it stays
// small); AIFF that passes it is refused, with the reason in error.
std::optional<OutputFormat> formatForLength(const OutputFormat& format,
                                            std::optional<uint64_t> frames, int channels,
                                            const std::string& path, std::string& error);

// The frames of channels channels whose audio bytes the format's header can
// count; nothing when it has no such limit.
std::optional<uint64_t> maxCountedFrames(const OutputFormat& format, int channels);
