// The format an output is written in for its length: a WAV or AIFF header
// counts at most 4 GiB (2^32 - 1 bytes) of audio.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <optional>
#include <string>

#include "host/cli/output_format.h"

TEST(OutputFormat, LengthPastWhatAHeaderCountsGoesToRf64OrIsRefused) {
  struct Case {
    const char* name;
    std::optional<uint64_t> frames;
    int channels;
    int expected;  // 0: refused
  };
  constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  constexpr int kRf64 = SF_FORMAT_RF64 | SF_FORMAT_FLOAT;
  constexpr int kAiff = SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  const Case cases[] = {
      // 30 minutes at 48 kHz, stereo float: 0.7 GB.
      {"out.wav", 86'400'000, 2, kWav},
      // 500 000 000 stereo float frames: 4.0 GB, still under 2^32 bytes.
      {"out.wav", 500'000'000, 2, kWav},
      // 50 minutes at 192 kHz, stereo float: 4.6 GB.
      {"out.wav", 576'000'000, 2, kRf64},
      // Exactly 2^32 bytes: one more than a header counts.
      {"out.wav", 536'870'912, 2, kRf64},
      {"out.wav", 1'073'741'824, 1, kRf64},
      // A length not known may pass it.
      {"out.wav", std::nullopt, 2, kRf64},
      {"out.aiff", 500'000'000, 2, kAiff},
      {"out.aif", 576'000'000, 2, 0},
      {"out.aiff", 536'870'912, 2, 0},
      {"out.aiff", 8'000'000'000, 1, 0},
      // Not known: the writer stops at the limit instead.
      {"out.aiff", std::nullopt, 2, kAiff},
      {"out.flac", 8'000'000'000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"out.ogg", 8'000'000'000, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.name) + " " +
                              (c.frames ? std::to_string(*c.frames) : "unknown") + " frames of " +
                              std::to_string(c.channels);
    std::string error;
    const std::optional<OutputFormat> named = outputFormatFor(c.name, error);
    ASSERT_TRUE(named) << where;
    const std::optional<OutputFormat> sized =
        formatForLength(*named, c.frames, c.channels, c.name, error);
    if (c.expected == 0) {
      EXPECT_FALSE(sized) << where;
      EXPECT_NE(error.find("more than an AIFF header can count (4 GiB); write .wav"),
                std::string::npos)
          << where << ": " << error;
      continue;
    }
    ASSERT_TRUE(sized) << where << ": " << error;
    EXPECT_EQ(sized->sndfileFormat, c.expected) << where;
  }
}
