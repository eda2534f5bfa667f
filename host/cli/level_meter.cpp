/*
 * Accumulates each channel's peak, sum of squares and finite-sample count over every add call.
 * frames_ counts the frames seen so far, which lets each sample be placed at its absolute frame
 * for the window that watchPeak sets. RMS is derived only when levels is asked for.
 */
#include "host/cli/level_meter.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

// A negative channel count gives a meter with no channels.
LevelMeter::LevelMeter(int channels) : channels_(static_cast<size_t>(std::max(channels, 0))) {}

void LevelMeter::watchPeak(uint64_t begin, uint64_t end) {
  windowBegin_ = begin;
  windowEnd_ = end;
  for (Channel& channel : channels_) {
    // Starting at -1 means the first watched sample, even 0.0, replaces it; if the window receives
    // no samples, the peak frame stays at begin.
    channel.windowPeak = -1.0;
    channel.windowPeakFrame = begin;
  }
}

void LevelMeter::add(const double* frames, size_t count) {
  const size_t width = channels_.size();
  for (size_t f = 0; f < count; ++f) {
    const uint64_t frame = frames_ + f;
    // With a window of [100, 200) and 96 frames already added, an add of 64 frames watches f from
    // 4 to 63, which are frames 100 to 159.
    const bool watched = frame >= windowBegin_ && frame < windowEnd_;
    for (size_t c = 0; c < width; ++c) {
      Channel& channel = channels_[c];
      const double s = frames[f * width + c];
      const double magnitude = std::fabs(s);
      // NaN and infinities are counted and reported apart; the levels are
      // those of the finite samples, so one bad sample leaves them readable.
      if (!std::isfinite(s)) continue;
      channel.peak = std::max(channel.peak, magnitude);
      channel.sumOfSquares += s * s;
      ++channel.finite;
      if (watched && magnitude > channel.windowPeak) {
        channel.windowPeak = magnitude;
        channel.windowPeakFrame = frame;
      }
    }
  }
  frames_ += count;
}

ChannelLevels LevelMeter::levels(int channel) const {
  const Channel& c = channels_[static_cast<size_t>(channel)];
  ChannelLevels levels;
  levels.peak = c.peak;
  // With no finite samples, rms stays 0 instead of dividing by zero.
  if (c.finite > 0) levels.rms = std::sqrt(c.sumOfSquares / static_cast<double>(c.finite));
  return levels;
}

uint64_t LevelMeter::peakFrame(int channel) const {
  return channels_[static_cast<size_t>(channel)].windowPeakFrame;
}

std::string levelText(double linear) {
  // For 0.5, 20 * log10(0.5) is -6.0206, which prints as "-6.02". Zero or negative input gives
  // "-inf".
  std::string db = linear > 0.0 ? formatFixed(20.0 * std::log10(linear), 2) : "-inf";
  return formatFixed(linear, 6) + " (" + db + " dBFS)";
}
