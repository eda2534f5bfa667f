// The sample rates velora-host runs the plug-ins at.  Outside them the
// plug-ins design their filters as if at 44.1 kHz, so every frequency would
// come out wrong; such rates are refused rather than processed.
#pragma once

#include <string>

inline constexpr double kLowestRate = 5000.0;    // Hz, inclusive
inline constexpr double kHighestRate = 200000.0; // Hz, inclusive

bool isSupportedRate(double rate);
// "from 5000 to 200000 Hz"
std::string supportedRateText();
// Why the file at path, at rate, is not processed.
std::string rateRefusal(const std::string& path, double rate);
