/*
 * Checks a sample rate against the inclusive limits and builds the texts that state them; the
 * refusal rounds the rate to whole hertz, so 44099.6 shows as 44100.
 */
#include "host/cli/supported_rate.h"

#include <cmath>

bool isSupportedRate(double rate) { return rate >= kLowestRate && rate <= kHighestRate; }

std::string supportedRateText() {
  return "from " + std::to_string(static_cast<long>(kLowestRate)) + " to " +
         std::to_string(static_cast<long>(kHighestRate)) + " Hz";
}

std::string rateRefusal(const std::string& path, double rate) {
  return "'" + path + "' is at " + std::to_string(std::llround(rate)) +
         " Hz; velora-host runs the plug-ins at sample rates " + supportedRateText() +
         ", the rates they design their filters for";
}
