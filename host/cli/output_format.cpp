#include "host/cli/output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace {

struct Extension {
  const char* extension;
  OutputFormat format;
};

constexpr Extension kExtensions[] = {
    {"wav", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAV, 32-bit float", true}},
    {"aiff", {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF-C, 32-bit float", true}},
    {"aif", {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF-C, 32-bit float", true}},
    {"flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit", false}},
    {"ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis", false}},
};

std::string lowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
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
