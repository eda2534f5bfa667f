// Typed values for the band knobs and the output knob: the text an entry
// opens with and the normalized value a typed text gives.  Numbers are read
// and written the same whatever the process locale; a comma serves as the
// decimal mark too, and a frequency may be typed in kHz ("1.5k", "2K").
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum KnobKind : long { kKnobFreq = 1, kKnobGain = 2, kKnobQ = 3, kKnobOutput = 4 };

// The knob's value in its unit: Hz, dB or Q (by the band's shape).
std::string knobEntryText(long kind, float value, long shape);
// The value the typed text gives, limited to the knob's range; nothing when
// the text does not begin with a finite number.
std::optional<float> parseKnobEntry(long kind, std::string_view text, long shape);
// A double-click opens an entry on the knob: not on the gain of a shape
// without gain, nor on the Q of a shape without Q.
bool knobTakesEntry(long kind, long shape);
