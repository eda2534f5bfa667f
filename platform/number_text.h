// Number texts that do not depend on the process locale (a host may run with
// a comma as its decimal separator).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// printf("%.<decimals>f") in the C locale; with plusSign, "%+.<decimals>f".
std::string formatFixed(double value, int decimals, bool plusSign = false);

// Copies text into out, at most capacity - 1 bytes and always a NUL.
void copyText(char* out, size_t capacity, std::string_view text);

// Parses a decimal number (leading spaces and '+' allowed, '.' as the
// separator); nothing when the text does not start with a number.
std::optional<double> parseNumber(std::string_view text);
