/*
 * Measures a channel's peak and RMS, finds the loudest sample in a range, and formats a level as
 * linear and dBFS text.
 */
#include "host/cli/signal_stats.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

ChannelLevels measureLevels(const std::vector<double>& samples) {
  ChannelLevels levels;
  double sum = 0.0;
  for (double s : samples) {
    levels.peak = std::max(levels.peak, std::fabs(s));
    sum += s * s;
  }
  if (!samples.empty()) levels.rms = std::sqrt(sum / static_cast<double>(samples.size()));
  return levels;
}

size_t peakIndex(const std::vector<double>& samples, size_t begin, size_t end) {
  end = std::min(end, samples.size());
  size_t best = begin;
  // Starting below any magnitude lets the first sample win even when all are zero.
  double bestMagnitude = -1.0;
  for (size_t i = begin; i < end; ++i) {
    if (std::fabs(samples[i]) > bestMagnitude) {
      bestMagnitude = std::fabs(samples[i]);
      best = i;
    }
  }
  return best;
}

std::string levelText(double linear) {
  // Worked example: 0.5 gives 20·log10(0.5) = -6.02. Zero or less has no logarithm, so it shows
  // -inf.
  std::string db = linear > 0.0 ? formatFixed(20.0 * std::log10(linear), 2) : "-inf";
  return formatFixed(linear, 6) + " (" + db + " dBFS)";
}
