/*
 * Turns a band's shape step and normalized values into the flags and texts the window uses. Every
 * shape test first folds a bypassed step back to its active form, so a bypassed shape keeps its
 * gain and Q answers. Each text clamps its value to 0..1 and then maps it into its unit, by a
 * power curve or linearly.
 */
#include "editor/controls/band_texts.h"

#include <cmath>

#include "engine/parameter_index.h"
#include "platform/number_text.h"

bool shapeIsBypassed(long shape) { return shape >= kFirstBypass; }

long activeShape(long shape) { return shapeIsBypassed(shape) ? shape - kFirstBypass : shape; }

bool shapeIsPeaking(long shape) { return activeShape(shape) == kPeaking; }

bool shapeHasGain(long shape) {
  const long active = activeShape(shape);
  return active == kLowShelf || active == kPeaking || active == kHighShelf;
}

bool shapeHasQ(long shape) {
  const long active = activeShape(shape);
  return active != kLowCut12 && active != kHiCut12;
}

const char* shapeName(long shape) {
  static constexpr const char* kNames[] = {"LowCut 12dB/oct", "LowCut 24dB/oct", "LowShelf",
                                           "Peaking",         "HighShelf",       "HiCut 12dB/oct",
                                           "HiCut 24dB/oct"};
  if (shapeIsBypassed(shape)) return "Bypass";
  // Negative steps read as the first name.
  return kNames[shape > 0 ? shape : 0];
}

float clampUnit(float value) { return value > 0.0f ? std::fmin(value, 1.0f) : 0.0f; }

std::string frequencyText(float value) {
  // Three decades up from 20 Hz: value 0.5 gives 20 × 10^1.5, about 632 Hz.
  return formatFixed(20.0f * std::pow(10.0f, 3.0f * clampUnit(value)), 0);
}

// Linear around the middle: value 0.75 gives +12.00.
std::string gainText(float value) { return formatFixed((clampUnit(value) - 0.5f) * 48.0f, 2); }

std::string qText(float value, long shape) {
  const float v = clampUnit(value);
  // Peaking spans 20^-1 to 20^1; the other shapes span 2^-1.5 to 2^0.5. Value 0.5 gives 1.00 for
  // Peaking and about 0.71 for the others.
  const float q = shapeIsPeaking(shape) ? std::pow(20.0f, 2.0f * v - 1.0f)
                                        : std::pow(2.0f, 2.0f * v - 1.5f);
  return formatFixed(q, 2);
}

std::string outputText(float value) {
  // Value 0.25 gives -6.0.
  return formatFixed((clampUnit(value) - 0.5f) * 24.0f, 1, true);
}
