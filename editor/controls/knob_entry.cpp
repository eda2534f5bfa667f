/*
 * Maps between a knob's normalized value and the text typed into it, running the band-text curves
 * in reverse. knobEntryText picks the text by knob kind. parseKnobEntry tidies the text, reads a
 * number, clamps it to the knob's range and maps it to 0..1. Any kind other than frequency, gain
 * or Q is handled as output.
 */
#include "editor/controls/knob_entry.h"

#include <algorithm>
#include <cmath>

#include "editor/controls/band_texts.h"
#include "platform/number_text.h"

namespace {

float unit(double v) { return std::clamp(static_cast<float>(v), 0.0f, 1.0f); }

float frequencyValue(double hz) {
  // Out-of-range frequencies stay at the ends; 200 Hz gives log10(10) / 3, about 0.333.
  if (hz < 20.0) return 0.0f;
  if (hz > 20000.0) return 1.0f;
  return unit(std::log10(hz / 20.0) / 3.0);
}

float qValue(double q, long shape) {
  if (shapeIsPeaking(shape)) {
    q = std::clamp(q, 0.05, 20.0);
    // Q 1 gives (0 + 1) / 2 = 0.5.
    return unit((std::log10(q) / std::log10(20.0) + 1.0) / 2.0);
  }
  q = std::clamp(q, 0.35, 1.4143);
  // Q 0.7071 gives (-0.5 + 1.5) / 2 = 0.5.
  return unit((std::log10(q) / std::log10(2.0) + 1.5) / 2.0);
}

// A level in dB over -top..top.
float levelValue(double dB, double top) { return unit((dB + top) / (2.0 * top)); }

}  // namespace

std::string knobEntryText(long kind, float value, long shape) {
  switch (kind) {
    case kKnobFreq:
      return frequencyText(value);
    case kKnobGain:
      return gainText(value);
    case kKnobQ:
      return qText(value, shape);
    default:
      return outputText(value);
  }
}

std::optional<float> parseKnobEntry(long kind, std::string_view typed, long shape) {
  std::string text(typed);
  // Only the first comma becomes a decimal point.
  if (size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  double scale = 1.0;
  if (kind == kKnobFreq) {
    size_t k = text.find('k');
    if (k == std::string::npos) k = text.find('K');
    // The first k becomes the decimal point and scales the number by 1000, so "2k5" reads as 2500.
    if (k != std::string::npos) {
      text[k] = '.';
      scale = 1000.0;
    }
  }
  const std::optional<double> number = parseNumber(text);
  // Infinite or NaN numbers are refused rather than clamped.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  const double n = *number * scale;
  switch (kind) {
    case kKnobFreq:
      return frequencyValue(n);
    case kKnobGain:
      // +12 dB gives 36 / 48 = 0.75.
      return levelValue(n, 24.0);
    case kKnobQ:
      return qValue(n, shape);
    default:
      // -6 dB gives 6 / 24 = 0.25.
      return levelValue(n, 12.0);
  }
}

bool knobTakesEntry(long kind, long shape) {
  if (kind == kKnobGain) return shapeHasGain(shape);
  if (kind == kKnobQ) return shapeHasQ(shape);
  // Frequency and output always take an entry.
  return true;
}
