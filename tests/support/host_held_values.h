// What a host holds of each parameter, as tests keep it: the value it read
// at load, then each value it wrote and each the plug-in announced.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/parameter_index.h"

using HeldValues = std::array<float, kParameterCount>;

// "index: host h, plug-in p" for every index whose value the plug-in holds
// (value(index)) differs from the host's.
inline std::vector<std::string> valuesNotHeld(const HeldValues& held,
                                              const std::function<float(int32_t)>& value) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < kParameterCount; ++i)
    if (const float now = value(i); held[static_cast<size_t>(i)] != now)
      out.push_back(std::to_string(i) + ": host " + std::to_string(held[static_cast<size_t>(i)]) +
                    ", plug-in " + std::to_string(now));
  return out;
}
