// Names, labels, step texts, properties and automatability of the 94
// parameters: everything about them that does not depend on engine state.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/vst/aeffect.h"

// Host name: "dummy" for every index without a name of its own.
std::string parameterName(int32_t index);
// "dB", "Hz", or "" when the parameter has no label.
const char* parameterLabel(int32_t index);
// Number of steps of a discrete parameter; 0 for a continuous one.
int32_t parameterStepCount(int32_t index);
// Display text of a discrete parameter's step.  nullptr when the parameter
// writes nothing for that step.
const char* stepText(int32_t index, int64_t step);
bool isAutomatable(int32_t index);
void fillParameterProperties(int32_t index, VstParameterProperties* properties);

// The normalized band values as design quantities.
double bandFrequencyHz(float value);   // 20·10^(3v)
// The Q a band's value shows and designs with, by the band's type step.
double bandQFactor(double value, int64_t typeStep);
// Target gain of the Output value: 10^((v - 0.5)·24/20).
double outputGain(float value);
