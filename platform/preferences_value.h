// The values a preferences store keeps: 32-bit integer and float numbers,
// texts and byte blocks, each key holding one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

using PreferenceData = std::vector<uint8_t>;
using PreferenceValue = std::variant<int32_t, float, std::string, PreferenceData>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;
