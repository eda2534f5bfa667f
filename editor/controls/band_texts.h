// A band's values as the window shows them in their units, and what each
// band shape offers.  Values are normalized parameter values; one outside
// 0..1 (or not a number) is shown as the nearest end of the range.
#pragma once

#include <string>

// Shape steps 0..13: 0..6 the active shapes, 7..13 their bypassed forms.
bool shapeIsBypassed(long shape);
// The active form 0..6 of a shape step.
long activeShape(long shape);
bool shapeIsPeaking(long shape);
// The shelves and Peaking have a gain.
bool shapeHasGain(long shape);
// All shapes but the 12 dB/oct cuts have a Q.
bool shapeHasQ(long shape);
// The shape's name; every bypassed shape reads "Bypass".
const char* shapeName(long shape);

float clampUnit(float value);
// 20 Hz to 20 kHz, no decimals.
std::string frequencyText(float value);
// -24 to +24 dB, two decimals.
std::string gainText(float value);
// Peaking 0.05 to 20, the other shapes 0.35 to 1.41; two decimals.
std::string qText(float value, long shape);
// -12 to +12 dB with its sign, one decimal.
std::string outputText(float value);
