// The output writer where a run through velora-host would need more than
// 4 GiB of disk: RF64, the WAV for such lengths.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "host/cli/output_format.h"
#include "host/cli/sound_file_writer.h"
#include "tests/host/cli_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

bool writeRf64(const std::string& path, const std::vector<double>& frames) {
  std::string error;
  const auto named = outputFormatFor(path, error);
  // A length not known is written as RF64.
  const auto format = named ? formatForLength(*named, std::nullopt, 2, path, error) : named;
  if (!format || (format->sndfileFormat & SF_FORMAT_TYPEMASK) != SF_FORMAT_RF64) return false;
  auto writer = SoundFileWriter::create(path, *format, 48000, 2, {}, error);
  return writer && writer->write(frames.data(), frames.size() / 2) && writer->finish(error) &&
         putInPlace({&writer->file()}, error);
}

}  // namespace

// Its PEAK chunk (libsndfile writes one whatever it is told) holds no time
// of writing.
TEST(SoundFileWriter, Rf64OutputHoldsNoTimeOfWriting) {
  TempFolder folder("velora-writer");
  std::vector<double> frames(2000);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = 0.001 * static_cast<double>(i % 700);
  ASSERT_TRUE(writeRf64(folder / "first.wav", frames));
  const time_t start = time(nullptr);
  while (time(nullptr) == start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(writeRf64(folder / "second.wav", frames));
  const std::string first = readFileBytes(folder / "first.wav");
  EXPECT_TRUE(first == readFileBytes(folder / "second.wav"));
  EXPECT_NE(first.find("PEAK"), std::string::npos) << "the case this checks is gone";

  Sound sound;
  ASSERT_TRUE(readSound(folder / "first.wav", sound));
  ASSERT_EQ(sound.audio.size(), 2u);
  ASSERT_EQ(sound.audio[0].size(), 1000u);
  for (size_t n = 0; n < 1000; ++n) ASSERT_FLOAT_EQ(sound.audio[1][n], frames[2 * n + 1]) << n;
}
