// The sample rates velora-host accepts are the ones the plug-ins design
// their filters for: at both ends of the range a program shapes a file as
// it does at 48 kHz.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/host/cli_support.h"
#include "tests/support/temp_folder.h"

namespace {

// The gain in dB at a 30 Hz sine through "Bottom End", over the file's last
// half second.
double gainAt30Hz(const std::string& plugin, int rate, const std::string& dir) {
  const auto frames = static_cast<size_t>(2 * rate);
  std::vector<float> sine(frames);
  for (size_t n = 0; n < frames; ++n)
    sine[n] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 30.0 * n / rate));
  const std::string name = "in" + std::to_string(rate) + ".wav";
  EXPECT_TRUE(writeSound(dir + "/" + name, {sine, sine}, rate));
  RunResult r =
      runHost("process " + plugin + " " + name + " out.wav --program \"Bottom End\"", dir);
  EXPECT_EQ(r.exitCode, 0) << rate << "\n" << r.output;
  Sound out;
  if (!readSound(dir + "/out.wav", out) || out.audio.empty()) return NAN;
  double in = 0, processed = 0;
  for (size_t n = frames - static_cast<size_t>(rate / 2); n < frames; ++n) {
    const double x = sine[n], y = out.audio[0][n];
    in += x * x;
    processed += y * y;
  }
  return 10.0 * std::log10(processed / in);
}

}  // namespace

TEST(EditionRates, TheEndsOfTheAcceptedRangeAreDesignedForAsIs) {
  TempFolder folder("velora-edition-rates");
  const std::string cove = std::string(VELORA_PLUGIN_DIR) + "/VeloraCove.so";
  const double reference = gainAt30Hz(cove, 48000, folder.path());
  // "Bottom End" cuts 30 Hz by a few dB; filters designed for another rate
  // than the file's would put it far from that.
  EXPECT_LT(reference, -1.0);
  EXPECT_GT(reference, -10.0);
  for (int rate : {5000, 200000})
    EXPECT_NEAR(gainAt30Hz(cove, rate, folder.path()), reference, 0.3) << rate;
}
