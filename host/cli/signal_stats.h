// Levels of a channel for the summary of velora-host process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ChannelLevels {
  double peak = 0.0;  // largest magnitude
  double rms = 0.0;
};

ChannelLevels measureLevels(const std::vector<double>& samples);

// Index of the largest magnitude in [begin, end) (clipped to the samples);
// begin when the range is empty.
size_t peakIndex(const std::vector<double>& samples, size_t begin, size_t end);

// "0.500000 (-6.02 dBFS)", "0.000000 (-inf dBFS)"; independent of the locale.
std::string levelText(double linear);
