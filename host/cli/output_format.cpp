/*
 * Picks the libsndfile format from a path's extension, then checks the length of the output
 * against what a WAV or AIFF 32-bit header can count. formatForLength uses maxCountedFrames for
 * this: it switches WAV to RF64 when the length is too long or unknown, and refuses AIFF when it
 * is known to be too long.
 */
#include "host/cli/output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace {

struct Extension {
  const char* extension;
  OutputFormat format;
};

// Matching is by exact lower-case extension, so .aif and .aiff share one format and the order of
// entries does not matter.
constexpr Extension kExtensions[] = {
    {"wav", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAV, 32-bit float", nullptr}},
    {"aiff", {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF-C, 32-bit float", nullptr}},
    {"aif", {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF-C, 32-bit float", nullptr}},
    {"flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit", "clipped it"}},
    // Vorbis codes the signal's shape, not whole-number samples: it keeps
    // the overs, for a player to clip or turn down.
    {"ogg",
     {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis",
      "keeps it as it is, but a player may clip it"}},
};

constexpr OutputFormat kRf64 = {SF_FORMAT_RF64 | SF_FORMAT_FLOAT, "RF64 WAV, 32-bit float",
                                nullptr};

// Every type with a 32-bit header writes 32-bit float samples.
constexpr uint64_t kSampleBytes = 4;

// There is an extension only when the last dot comes after the last slash: "out.WAV" gives "wav",
// while "dir.v1/out" and "out." give an empty text.
std::string lowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string gigabytes(uint64_t bytes) {
  // Rounds to the nearest decimal tenth: 4,350,000,000 bytes gives 44 tenths, which is "4.4 GB".
  const uint64_t tenths = (bytes + 50'000'000) / 100'000'000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB";
}

}  // namespace

std::optional<OutputFormat> outputFormatFor(const std::string& path, std::string& error) {
  const std::string extension = lowerExtension(path);
  for (const Extension& known : kExtensions)
    if (extension == known.extension) return known.format;
  error = "cannot write '" + path + "': " +
          (extension.empty() ? std::string("its name has no extension")
                             : "'." + extension + "' is not a type velora-host writes") +
          " (it writes .wav, .flac, .aiff, .aif and .ogg)";
  return std::nullopt;
}

std::optional<uint64_t> maxCountedFrames(const OutputFormat& format, int channels) {
  const int major = format.sndfileFormat & SF_FORMAT_TYPEMASK;
  if (major != SF_FORMAT_WAV && major != SF_FORMAT_AIFF) return std::nullopt;
  // A channel count below 1 counts as 1. For stereo, 4,294,901,759 / 8 gives 536,862,719 frames.
  return kMaxCountedAudioBytes / (kSampleBytes * static_cast<uint64_t>(std::max(channels, 1)));
}

std::optional<OutputFormat> formatForLength(const OutputFormat& format,
                                            std::optional<uint64_t> frames, int channels,
                                            const std::string& path, std::string& error) {
  const std::optional<uint64_t> limit = maxCountedFrames(format, channels);
  // Formats with no header limit (FLAC, Vorbis) and known lengths within the limit keep the chosen
  // format.
  if (!limit || (frames && *frames <= *limit)) return format;
  // WAV that is over the limit, or of unknown length, becomes RF64.
  if ((format.sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) return kRf64;
  // AIFF of unknown length stays AIFF; only a length known to be too long is refused.
  if (!frames) return format;  // the writer stops at the limit
  // For example, 600,000,000 stereo frames take 4.8 GB, which is more than an AIFF header can
  // count.
  error = "cannot write '" + path + "': its " + std::to_string(*frames) + " frames of " +
          std::to_string(channels) + " channels would take " +
          gigabytes(*frames * static_cast<uint64_t>(channels) * kSampleBytes) +
          ", more than an AIFF header can count (4 GiB); write .wav (RF64 past 4 GiB) or .flac "
          "instead";
  return std::nullopt;
}
